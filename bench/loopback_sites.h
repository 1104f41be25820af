#pragma once
// The settings of a child program that a benchmark points at its loopback
// sites: given on the child's command line, never read by the program proper.

#include "query/site_hosts.h"

namespace quenlit {

// Trusts `caFile` besides the system's CAs from now on, and returns the
// sites with the five sources (and the suggestions) at `hosts[0..4]`
// ("127.0.0.1:PORT/sN").
SiteHosts LoopbackSites(const char* caFile, const char* const hosts[5]);

}  // namespace quenlit
