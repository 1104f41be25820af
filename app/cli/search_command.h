#pragma once
// A query from the command line, run as a click on "查询" in a window that
// has just opened.

#include <ostream>

#include "cli/cli_options.h"
#include "cli/terminal_info.h"

namespace quenlit {

// Runs the query of `options` (command kQuery) to its end and writes the
// result rows to `out` (a table, or JSON lines with options.json), progress
// and the final status texts to `err`. Returns 0 when the query ended with
// "状态：完成", 1 otherwise.
int RunSearch(const CliOptions& options, std::ostream& out, std::ostream& err,
              const TerminalInfo& terminal);

}  // namespace quenlit
