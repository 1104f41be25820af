/*
 * Keeps one process-wide SiteHosts, built with its defaults on first use.
 */
#include "query/site_hosts.h"

namespace quenlit {

SiteHosts& Hosts() {
  static SiteHosts hosts;
  return hosts;
}

}  // namespace quenlit
