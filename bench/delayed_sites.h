#pragma once
// The loopback sites as seen from far away: the five sources' result pages,
// each answered after a server think time, and a suggestion service that
// answers at once, each behind one DelayingProxy per round-trip time. The
// suggestion service is a host of its own, as on the real network, so that
// the connections to it are counted apart from the pages'.

#include <map>
#include <memory>
#include <string>

#include "bench/delaying_proxy.h"
#include "robustness/hostile_sites.h"
#include "support/loopback_server.h"

namespace quenlit {

class DelayedSites {
 public:
  // The suggestion service answers every keyword with two suggestions.
  DelayedSites();

  // Result pages (`resultsPerPage` results, about `pageBytes` each) are
  // answered `serverMs` after they were asked for, from now on.
  void Serve(int serverMs, int resultsPerPage, std::size_t pageBytes);

  // The relay at `rttMs` in front of the result pages, or of the suggestion
  // service; made on first use, kept for the object's life.
  DelayingProxy& SiteRelay(int rttMs);
  DelayingProxy& SuggestionRelay(int rttMs);

  // `source`'s site prefix ("127.0.0.1:PORT/sN") through the relay at `rttMs`.
  std::string Host(int source, int rttMs);
  // The suggestion host ("127.0.0.1:PORT") through the relay at `rttMs`; the
  // service answers under SiteHosts' default path segment.
  std::string SuggestionHost(int rttMs);
  // The address of `source`'s result page `page` (1-based) for `keyword`,
  // through the relay at `rttMs`.
  std::string PageUrl(int source, int page, const std::string& keyword, int rttMs);

 private:
  test::HostileSites sites_;
  test::LoopbackServer suggestions_{test::LoopbackServer::kHttps};
  std::map<int, std::unique_ptr<DelayingProxy>> siteRelays_, suggestionRelays_;
};

}  // namespace quenlit
