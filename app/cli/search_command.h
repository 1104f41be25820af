#pragma once
// A query from the command line: the engine's events and results, written
// for a terminal or a script.

#include <cstddef>
#include <istream>
#include <ostream>
#include <span>
#include <vector>

#include "cli/cli_options.h"
#include "cli/terminal_info.h"
#include "query/site_hosts.h"
#include "query/source_table.h"

namespace quenlit {

// The rows of `table` the query of `options` runs: every one for --source
// all, else options.source.
std::vector<SourceRow> QueriedSources(const CliOptions& options, std::span<const SourceRow> table);

// Runs the query of `options` (command kQuery) through `sources` (one, or
// all at once) to its end and writes the results to `out` (a table, JSON
// lines or CSV records), progress, the final status texts, the count of
// rows listed and why pages or sources were missing to `err`; pages on a
// host of hosts.VerificationHosts are verification pages. Then opens
// --open's row, and with -i prompts on a terminal, reading `in`. Returns
// the exit status: kExitDone when the query ended with "状态：完成" (for
// several sources: when any listed rows), else why not.
int RunSearch(const CliOptions& options, std::span<const SourceRow> sources, std::ostream& out,
              std::ostream& err, const TerminalInfo& terminal, const SiteHosts& hosts,
              std::istream& in);

}  // namespace quenlit
