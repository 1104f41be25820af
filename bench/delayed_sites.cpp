#include "bench/delayed_sites.h"

#include <chrono>
#include <thread>

#include "query/site_hosts.h"

namespace quenlit {
namespace {

DelayingProxy& RelayTo(std::map<int, std::unique_ptr<DelayingProxy>>& relays, int serverPort,
                       int rttMs) {
  auto& relay = relays[rttMs];
  if (!relay) relay = std::make_unique<DelayingProxy>(serverPort, std::chrono::milliseconds(rttMs));
  return *relay;
}

}  // namespace

DelayedSites::DelayedSites() {
  suggestions_.http().Get("/" + SiteHosts{}.SuggestPathSegment + "/su",
                          [](const httplib::Request& request, httplib::Response& response) {
                            const std::string keyword = request.get_param_value("wd");
                            response.set_content("window.baidu.sug({q:\"" + keyword +
                                                     "\",p:false,s:[\"" + keyword + " one\",\"" +
                                                     keyword + " two\"]});",
                                                 "text/javascript; charset=utf-8");
                          });
}

void DelayedSites::Serve(int serverMs, int resultsPerPage, std::size_t pageBytes) {
  sites_.Answer([this, serverMs, resultsPerPage, pageBytes](
                    const test::HostileSites::PageRequest& request, httplib::Response& response) {
    std::this_thread::sleep_for(std::chrono::milliseconds(serverMs));
    response.set_content(sites_.Page(request.source, request.page, resultsPerPage, pageBytes),
                         "text/html");
  });
}

DelayingProxy& DelayedSites::SiteRelay(int rttMs) {
  return RelayTo(siteRelays_, sites_.server().port(), rttMs);
}

DelayingProxy& DelayedSites::SuggestionRelay(int rttMs) {
  return RelayTo(suggestionRelays_, suggestions_.port(), rttMs);
}

std::string DelayedSites::Host(int source, int rttMs) {
  const std::string direct = sites_.Host(source);
  const std::string port = std::to_string(sites_.server().port());
  return direct.substr(0, direct.find(port)) + std::to_string(SiteRelay(rttMs).port()) +
         direct.substr(direct.find(port) + port.size());
}

std::string DelayedSites::SuggestionHost(int rttMs) {
  return "127.0.0.1:" + std::to_string(SuggestionRelay(rttMs).port());
}

std::string DelayedSites::PageUrl(int source, int page, const std::string& keyword, int rttMs) {
  return "https://" + Host(source, rttMs) + "/search?word=" + keyword +
         (page > 1 ? "&pn=" + std::to_string((page - 1) * 10) : "");
}

}  // namespace quenlit
