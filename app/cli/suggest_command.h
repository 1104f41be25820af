#pragma once
// One keyword-suggestion request from the command line.

#include <ostream>

#include "cli/cli_options.h"
#include "query/site_hosts.h"

namespace quenlit {

// Fetches the suggestions for options.keyword once from `hosts`, without the
// typing delay, and writes the items the window would list to `out`, one per
// line; a numbered error text of the fetch goes to `err`. Returns 0 when the
// list would be shown (the reply held more than one quoted string), 1 when
// hidden.
int RunSuggest(const CliOptions& options, std::ostream& out, std::ostream& err,
               const SiteHosts& hosts);

}  // namespace quenlit
