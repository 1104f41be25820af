#pragma once
// A query from the command line: the engine's events and results, written
// for a terminal or a script.

#include <ostream>

#include "cli/cli_options.h"
#include "cli/terminal_info.h"
#include "query/site_hosts.h"
#include "query/source_table.h"

namespace quenlit {

// Runs the query of `options` (command kQuery) through the source `row` to its end and writes the
// results to `out` (a table, or JSON lines with options.json), progress, the final status texts and
// why pages were missing to `err`; pages on a host of hosts.VerificationHosts are verification
// pages. Returns the exit status: kExitDone when the query ended with "状态：完成", else why not.
int RunSearch(const CliOptions& options, const SourceRow& row, std::ostream& out, std::ostream& err,
              const TerminalInfo& terminal, const SiteHosts& hosts);

}  // namespace quenlit
