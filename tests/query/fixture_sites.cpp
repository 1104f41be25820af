#include "fixture_sites.h"

#include <array>
#include <fstream>
#include <sstream>

#include "text/encoding.h"

namespace quenlit::test {
namespace {

constexpr std::array<const char*, 5> kSites = {"jingyan", "zhidao", "baike", "wenku", "www"};

bool SentAsCodePage936(int source) {
  return source == 1 || source == 3;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

int SourceOf(const std::string& site) {
  for (int i = 0; i < 5; ++i) {
    if (site == kSites[i]) return i;
  }
  return -1;
}

}  // namespace

int SearchPageNumber(const httplib::Request& request) {
  const std::size_t count = request.get_param_value_count("pn");
  if (count == 0) return 1;
  return std::atoi(request.get_param_value("pn", count - 1).c_str()) / 10 + 1;
}

SiteHosts PointSiteHosts(SiteHosts hosts, const std::function<std::string(int)>& host) {
  hosts.ExperienceSiteHost = host(0);
  hosts.AnswersSiteHost = host(1);
  hosts.EncyclopediaSiteHost = host(2);
  hosts.LibrarySiteHost = host(3);
  hosts.WebSearchHost = host(4);
  return hosts;
}

FixtureSites::FixtureSites()
    : hosts_(PointSiteHosts({}, [this](int source) { return Host(source); })) {
  server_.http().Get(R"(/(\w+)/(search|s))",
                     [this](const httplib::Request& request, httplib::Response& response) {
                       const int source = SourceOf(request.matches[1]);
                       const int page = SearchPageNumber(request);
                       Answer answer;
                       {
                         std::unique_lock lock(mutex_);
                         released_.wait(lock, [this] { return !holding_; });
                         if (failing_[source].contains(page)) {
                           response.status = 503;
                           return;
                         }
                         if (const auto it = answers_.find({source, page}); it != answers_.end())
                           answer = it->second;
                       }
                       if (answer) return answer(request, response);
                       std::string body = Page(source, page);
                       if (body.empty()) body = "<html><body><p>No results.</p></body></html>";
                       response.set_content(body, "text/html");
                     });
  server_.http().Get("/www/link", [](const httplib::Request& request, httplib::Response& response) {
    const std::string key = request.get_param_value("url");
    if (const std::string page = LinkPage(key); !page.empty()) {
      response.set_content(page, "text/html");
      return;
    }
    response.status = 302;
    response.set_header("Location", RedirectTarget(key));
  });
}

FixtureSites::~FixtureSites() {
  Release();
}

std::string FixtureSites::Host(int source) const {
  return "127.0.0.1:" + std::to_string(server_.port()) + "/" + kSites.at(source);
}

std::string FixtureSites::RedirectTarget(const std::string& key) {
  if (key == "AAA") return "https://www.example.com/shouji-ke";
  if (key == "BBB") return "https://learn.example.com/csharp?a=1&b=2";
  if (key == "CCC") return "file:///etc/passwd";
  return {};
}

std::string FixtureSites::LinkPage(const std::string& key) {
  if (key == "SCRIPT")
    return R"(<script>window.location.replace("https:\/\/www.example.com\/script"))</script>)";
  if (key == "META")
    return R"(<meta http-equiv="refresh" content="0;URL='https://www.example.com/meta?a=1&amp;b=2'">)";
  if (key == "NONE") return "<html><body>loading</body></html>";
  if (key == "LOCAL") return R"(<script>location.href = "file:///etc/passwd";</script>)";
  return {};
}

void FixtureSites::FailPages(int source, std::set<int> pages) {
  std::lock_guard lock(mutex_);
  failing_[source] = std::move(pages);
}

void FixtureSites::AnswerPage(int source, int page, Answer answer) {
  std::lock_guard lock(mutex_);
  answers_[{source, page}] = std::move(answer);
}

void FixtureSites::HoldPages() {
  std::lock_guard lock(mutex_);
  holding_ = true;
}

void FixtureSites::Release() {
  {
    std::lock_guard lock(mutex_);
    holding_ = false;
  }
  released_.notify_all();
}

std::vector<std::string> FixtureSites::SearchTargets() const {
  std::vector<std::string> targets;
  for (const RawRequest& request : server_.requests()) {
    if (request.target.find("/link?") == std::string::npos) targets.push_back(request.target);
  }
  return targets;
}

std::string FixtureSites::Page(int source, int page) const {
  return File("source" + std::to_string(source) + "_page" + std::to_string(page) + ".html", source);
}

std::string FixtureSites::File(const std::string& name, int source) const {
  const std::string utf8 = ReadFile(std::string(QUENLIT_QUERY_FIXTURES) + "/" + name);
  if (utf8.empty()) return {};
  const std::string page_text = Replaced(utf8, "@HOST@", Host(source));
  return SentAsCodePage936(source) ? Utf8ToAnsi(page_text) : page_text;
}

}  // namespace quenlit::test
