#pragma once
// A query from the command line: the engine's events and results, written
// for a terminal or a script.

#include <ostream>

#include "cli/cli_options.h"
#include "cli/terminal_info.h"
#include "query/source_table.h"

namespace quenlit {

// Runs the query of `options` (command kQuery) through the source `row` to its end and writes the
// results to `out` (a table, or JSON lines with options.json), progress and the final status texts
// to `err`. Returns 0 when the query ended with "状态：完成", 1 otherwise.
int RunSearch(const CliOptions& options, const SourceRow& row, std::ostream& out, std::ostream& err,
              const TerminalInfo& terminal);

}  // namespace quenlit
