#pragma once
// The connections a user who starts typing a keyword needs next: the
// suggestion service's and the current source's, opened ahead (see
// ConnectionWarmer) so that the first suggestion and the first query find
// them connected.

#include "query/site_hosts.h"
#include "query/source_table.h"
#include "web/connection_warmer.h"

namespace quenlit {

// Warms the connection of the suggestion requests to `hosts` and, when `row`
// is given, that of `row`'s result pages, each for the pool its requests use.
// Returns at once; a connection already open is not opened again.
void WarmForTyping(ConnectionWarmer& warmer, const SiteHosts& hosts, const SourceRow* row);

}  // namespace quenlit
