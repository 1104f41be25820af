#pragma once
// The command-line front end as a function, so that it runs in-process too.

#include <iostream>
#include <ostream>
#include <span>
#include <string>

#include "cli/terminal_info.h"
#include "query/site_hosts.h"

namespace quenlit {

// Runs quenlit-cli with `args` (UTF-8, without the program name) against the
// sites of `hosts` (the real ones by default): results,
// help and version to `out`, progress, status texts and messages to `err`,
// both UTF-8. Returns the exit status: 0 for a query that ended with
// "状态：完成", a shown suggestion list, --help and --version; 1 for a query
// that found nothing on the pages that arrived, or a hidden suggestion list; 2
// for a usage error (one line on `err`, nothing else done); 3 when no page
// could be fetched; 4 when the site asked for a verification; 5 when `out`
// has failed by the end of the run (one line on `err`). The -i prompt reads
// `in`.
int RunCli(std::span<const std::string> args, std::ostream& out, std::ostream& err,
           const TerminalInfo& terminal, const SiteHosts& hosts = {}, std::istream& in = std::cin);

}  // namespace quenlit
