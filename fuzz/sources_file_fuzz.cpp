// Sources files of any bytes: the UTF-8 gate, the TOML reader and the key and
// pattern checks. No crash, no hang; a file with a problem leaves the
// built-in table in force, bytes that are no UTF-8 are always a problem, and
// a table that loads prints to a file that loads back to the same table.

#include <algorithm>
#include <array>

#include "fuzz_check.h"
#include "query/source_table.h"
#include "query/sources_file.h"
#include "text/utf8_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quenlit;
  static const std::array<SourceRow, kSourceCount> builtIn = SourceTable();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const SourcesLoad load = MergeSources(text, "sources.toml", builtIn);
  if (!IsValidUtf8(text)) Check(!load.problems.empty());
  if (!load.problems.empty()) {
    Check(std::equal(load.table.begin(), load.table.end(), builtIn.begin(), builtIn.end()));
    return 0;
  }
  Check(!load.table.empty());
  const SourcesLoad again = MergeSources(SourcesFileText(load.table, builtIn), "printed", builtIn);
  Check(again.problems.empty() && again.table == load.table);
  return 0;
}
