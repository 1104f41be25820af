#pragma once
// The sources file on the command line: the table a query runs with,
// --print-sources and --check-sources. Problems of a file go to `err`, one a
// line after "quenlit-cli: ", and give exit status 2; nothing writes a file.

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "query/source_table.h"

namespace quenlit {

inline constexpr int kSourcesFileStatus = kExitUsage;

// `builtIn` merged with `file`, or with the default sources file when there is
// one; nullopt after reporting the file's problems.
std::optional<std::vector<SourceRow>> CliSources(const std::optional<std::string>& file,
                                                 std::span<const SourceRow> builtIn,
                                                 std::ostream& err);

// Writes the table in force as a sources file to `out`. Returns the exit status.
int PrintSources(const std::optional<std::string>& file, std::span<const SourceRow> builtIn,
                 std::ostream& out, std::ostream& err);

// Reads `file` (or the default one) and compiles every pattern: one line on
// `out` when all is well, or when there is no default file to check. Returns
// the exit status.
int CheckSources(const std::optional<std::string>& file, std::span<const SourceRow> builtIn,
                 std::ostream& out, std::ostream& err);

}  // namespace quenlit
