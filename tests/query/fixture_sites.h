#pragma once
// One loopback HTTPS server standing in for the five search sites, serving the
// result pages of tests/query/fixtures/ and the web search's redirect links.
// Its hosts() point every site at it, each under a path prefix of its own
// ("127.0.0.1:PORT/jingyan", ".../zhidao", ".../baike", ".../wenku",
// ".../www"). For the engine, window and command-line suites alike.
//
//   test::FixtureSites sites;
//   sites.FailPages(3, {2});        // page 2 of source 3 answers 503, empty
//   ... run a query ...
//   sites.SearchTargets();          // request targets of result pages, in order

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "query/site_hosts.h"
#include "support/loopback_server.h"

namespace quenlit::test {

// Page number of a result-page request, from its last "pn" key: absent or 0
// is page 1, 10 page 2, ...
int SearchPageNumber(const httplib::Request& request);

// `hosts` with the five sites pointed at host(0) .. host(4).
SiteHosts PointSiteHosts(SiteHosts hosts, const std::function<std::string(int)>& host);

class FixtureSites {
 public:
  FixtureSites();
  ~FixtureSites();
  FixtureSites(const FixtureSites&) = delete;
  FixtureSites& operator=(const FixtureSites&) = delete;

  // The site prefix of `source` (0..4), e.g. "127.0.0.1:4431/zhidao".
  std::string Host(int source) const;
  // The real hosts with the five sites pointed here.
  const SiteHosts& hosts() const { return hosts_; }
  // The redirect target of the web search's link "?url=<key>" ("AAA", "BBB", "CCC").
  static std::string RedirectTarget(const std::string& key);
  // The 200 page the link "?url=<key>" answers with instead of a redirect
  // ("SCRIPT", "META", "NONE", "LOCAL"); "" for the redirecting keys.
  static std::string LinkPage(const std::string& key);

  // Pages of `source` that answer 503 with an empty body from now on.
  void FailPages(int source, std::set<int> pages);
  // Page `page` of `source` answered by `answer` from now on (it may set any
  // status, header or body); an empty one gives the page back.
  using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;
  void AnswerPage(int source, int page, Answer answer);
  // Holds every result-page reply until Release() (or the destructor): a
  // query can be caught in the middle of a transfer.
  void HoldPages();
  void Release();

  // Request targets of result pages ("/zhidao/search?...&word=..."), in order.
  std::vector<std::string> SearchTargets() const;
  LoopbackServer& server() { return server_; }

  // The fixture page of `source` and `page`, as the server sends it (code page
  // 936 for sources 1 and 3, UTF-8 for the others); "" when there is none.
  std::string Page(int source, int page) const;
  // The fixture file `name` as the server would send it for `source`.
  std::string File(const std::string& name, int source) const;

 private:
  mutable std::mutex mutex_;
  std::map<int, std::set<int>> failing_;
  std::map<std::pair<int, int>, Answer> answers_;
  std::condition_variable released_;
  bool holding_ = false;
  // Last: its handlers use the members above until it has stopped.
  LoopbackServer server_{LoopbackServer::kHttps};
  SiteHosts hosts_;
};

}  // namespace quenlit::test
