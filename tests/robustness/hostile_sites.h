#pragma once
// One loopback HTTPS server standing in for the five search sites (and the
// suggestion service, which it leaves unanswered). Its hosts() point each
// source at it under a path prefix of its own ("127.0.0.1:PORT/s0" ... "/s4").
//
// By default every result page is a generated one (ResultPage, 300 kB, ten
// results); a test replaces the answer with Answer() for the hostile cases.

#include <functional>
#include <mutex>
#include <string>

#include "query/site_hosts.h"
#include "robustness/result_pages.h"
#include "support/loopback_server.h"

namespace quenlit::test {

class HostileSites {
 public:
  struct PageRequest {
    int source;  // 0..4
    int page;    // 1-based, from the last "pn" key
    const httplib::Request& request;
  };
  using Responder = std::function<void(const PageRequest&, httplib::Response&)>;

  HostileSites();
  ~HostileSites();
  HostileSites(const HostileSites&) = delete;
  HostileSites& operator=(const HostileSites&) = delete;

  // The site prefix of `source`.
  std::string Host(int source) const;
  // The real hosts with every site pointed here.
  const SiteHosts& hosts() const { return hosts_; }

  // Result pages are answered by `responder` from now on (on server threads).
  void Answer(Responder responder);
  // Back to the generated pages, `results` results each, about `size` bytes.
  void AnswerResults(int results = 10, std::size_t size = 300 * 1000);

  // The generated page that AnswerResults serves for `source` and `page`.
  std::string Page(int source, int page, int results = 10, std::size_t size = 300 * 1000) const;

  LoopbackServer& server() { return server_; }

 private:
  std::mutex mutex_;
  Responder responder_;
  // Last: its handlers use the members above until it has stopped.
  LoopbackServer server_{LoopbackServer::kHttps};
  SiteHosts hosts_;
};

}  // namespace quenlit::test
