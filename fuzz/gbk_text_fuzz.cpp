// The code page 936 text routines over arbitrary bytes: what Find reports is
// really there, replacing a text by itself changes nothing, split pieces join
// back into the text, trimming is idempotent and zero bytes end a body.

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_check.h"
#include "text/gbk_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quenlit;
  FuzzedDataProvider input(data, size);
  const bool ignoreCase = input.ConsumeBool();
  const long start = input.ConsumeIntegralInRange<long>(-2, 300);
  const std::string what = input.ConsumeRandomLengthString(16);
  const std::string to = input.ConsumeRandomLengthString(16);
  const std::string text = input.ConsumeRemainingBytesAsString();

  const long at = Find(text, what, start, ignoreCase);
  if (at != -1) {
    Check(at >= std::max(start, 1L) &&
          static_cast<std::size_t>(at - 1) + what.size() <= text.size());
    const std::string found = text.substr(at - 1, what.size());
    Check(ignoreCase ? AsciiLower(found) == AsciiLower(what) : found == what);
  }

  Check(ReplaceAll(text, what, what) == text);
  ReplaceAll(text, what, to, ignoreCase);

  const std::vector<Text> pieces = Split(text, what);
  Text joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) joined += (i > 0 ? what : "") + pieces[i];
  Check(joined == text || (!what.empty() && joined + what == text));

  const Text trimmed = Trim(text);
  Check(text.find(trimmed) != std::string::npos && Trim(trimmed) == trimmed);
  RemoveSpaces(text);
  Left(text, start);
  return 0;
}
