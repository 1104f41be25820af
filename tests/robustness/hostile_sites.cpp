#include "robustness/hostile_sites.h"

#include "fixture_sites.h"

#include <cstdlib>

namespace quenlit::test {

HostileSites::HostileSites()
    : hosts_(PointSiteHosts({}, [this](int source) { return Host(source); })) {
  hosts_.SuggestHost = Host(0);
  AnswerResults();
  server_.http().Get(R"(/s([0-4])/(search|s))",
                     [this](const httplib::Request& request, httplib::Response& response) {
                       Responder responder;
                       {
                         std::lock_guard lock(mutex_);
                         responder = responder_;
                       }
                       const PageRequest page{std::atoi(request.matches[1].str().c_str()),
                                              SearchPageNumber(request), request};
                       responder(page, response);
                     });
}

HostileSites::~HostileSites() = default;

std::string HostileSites::Host(int source) const {
  return "127.0.0.1:" + std::to_string(server_.port()) + "/s" + std::to_string(source);
}

void HostileSites::Answer(Responder responder) {
  std::lock_guard lock(mutex_);
  responder_ = std::move(responder);
}

void HostileSites::AnswerResults(int results, std::size_t size) {
  Answer([this, results, size](const PageRequest& page, httplib::Response& response) {
    response.set_content(Page(page.source, page.page, results, size), "text/html");
  });
}

std::string HostileSites::Page(int source, int page, int results, std::size_t size) const {
  return ResultPage({source, Host(source), page, results, size});
}

}  // namespace quenlit::test
