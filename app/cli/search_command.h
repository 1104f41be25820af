#pragma once
// A query from the command line: the engine's events and results, written
// for a terminal or a script.

#include <ostream>

#include "cli/cli_options.h"
#include "cli/terminal_info.h"
#include "query/site_hosts.h"

namespace quenlit {

// Runs the query of `options` (command kQuery) against the sources of `hosts`
// to its end and writes the results to `out` (a table, or JSON lines with
// options.json), progress and the final status texts to `err`. Returns 0
// when the query ended with "状态：完成", 1 otherwise.
int RunSearch(const CliOptions& options, std::ostream& out, std::ostream& err,
              const TerminalInfo& terminal, const SiteHosts& hosts);

}  // namespace quenlit
