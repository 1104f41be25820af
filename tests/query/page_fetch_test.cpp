#include "query/page_fetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "gbk_literal.h"
#include "query/query_cookies.h"
#include "support/loopback_server.h"
#include "support/raw_server.h"
#include "web/fetch_result.h"

namespace quenlit {
namespace {

using test::RawConnection;
using test::RawRequest;
using test::RawServer;
using testing::G;
using namespace std::chrono_literals;

// A server answering each request by `answer(target)` (the whole response).
RawServer Serving(std::function<std::string(const std::string&)> answer) {
  return RawServer([answer = std::move(answer)](RawConnection& c) {
    while (auto request = c.ReadRequest()) {
      if (!c.Write(answer(request->target))) return;
    }
  });
}

SearchRequest RequestTo(const RawServer& server, int pages,
                        RequestHeaders headers = RequestHeaders::kMinimal) {
  SearchRequest request;
  request.row.searchAddress = server.url("/s?wd=");
  request.row.traits.headers = headers;
  request.keyword = "k";
  request.pages = pages;
  return request;
}

std::vector<std::string> Targets(const RawServer& server) {
  std::vector<std::string> targets;
  for (const RawRequest& request : server.requests()) targets.push_back(request.target);
  return targets;
}

std::string Page(std::string_view body) {
  return RawServer::Response("200 OK", "", body);
}

TEST(PageFetch, ManyCookiesAreCappedPerHost) {
  std::string cookies;
  // Within the header block cap: 10,000 lines of about 20 bytes.
  for (int i = 0; i < 10000; ++i) cookies += "Set-Cookie: c" + std::to_string(i) + "=v\r\n";
  for (RequestHeaders routine : {RequestHeaders::kMinimal, RequestHeaders::kBrowser}) {
    RawServer server = Serving([&](const std::string& target) {
      return RawServer::Response("200 OK", target.find("pn=") == std::string::npos ? cookies : "",
                                 "page");
    });
    const std::optional<ResultPages> pages =
        FetchResultPages(RequestTo(server, 2, routine), std::stop_token());
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->pages.size(), 2u);
    EXPECT_EQ(pages->pages[0].verdict.kind, PageVerdictKind::kFetched);
    ASSERT_EQ(server.requests().size(), 2u);
    if (routine == RequestHeaders::kBrowser) continue;  // libcurl's own jar sends those
    EXPECT_EQ(pages->cookiesDropped, 10000 - kMaxCookiesPerHost);
    const std::string sent = server.requests()[1].header("Cookie").value_or("");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), '='), kMaxCookiesPerHost);
    EXPECT_TRUE(sent.starts_with("c49=v; c48=v;")) << sent.substr(0, 40);
  }
}

// Pages 2..5 open their connections while page 1 is in flight and go out
// together once it is in, with its cookie; one at a time, each waits for the
// one before. The joined pages are the same either way.
TEST(PageFetch, LaterPagesGoTogetherAfterPageOne) {
  for (const int atOnce : {kMaxPagesAtOnce, 1}) {
    std::atomic<int> connectionsAtPageOne = 0, inFlight = 0, mostInFlight = 0;
    RawServer* self = nullptr;
    RawServer server([&](RawConnection& c) {
      while (auto request = c.ReadRequest()) {
        const std::size_t pn = request->target.find("&pn=");
        if (pn == std::string::npos) {
          // Held until the other pages' connections are up (or long enough to tell).
          for (int i = 0; i < 200 && self->connection_count() < 5; ++i)
            std::this_thread::sleep_for(10ms);
          connectionsAtPageOne = self->connection_count();
          if (!c.Write(RawServer::Response("200 OK", "Set-Cookie: s=1\r\n", "p0;"))) return;
          continue;
        }
        mostInFlight = std::max(mostInFlight.load(), ++inFlight);
        std::this_thread::sleep_for(100ms);
        --inFlight;
        if (!c.Write(Page("p" + request->target.substr(pn + 4) + ";"))) return;
      }
    });
    self = &server;
    SearchRequest request = RequestTo(server, 5);
    request.row.traits.pagesAtOnce = atOnce;
    const std::optional<ResultPages> pages = FetchResultPages(request, std::stop_token());
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->bodies.view(), "p0;p10;p20;p30;p40;") << atOnce;
    EXPECT_EQ(connectionsAtPageOne, atOnce == 1 ? 1 : 5);
    EXPECT_EQ(mostInFlight, atOnce == 1 ? 1 : 4);
    for (const RawRequest& sent : server.requests()) {
      if (sent.target != "/s?wd=k") {
        EXPECT_EQ(sent.header("Cookie"), "s=1") << sent.target;
      }
    }
  }
}

// A block on page 3 aborts the pages after it, in flight, and keeps those
// before it.
TEST(PageFetch, ABlockAbortsTheLaterPagesInFlight) {
  std::atomic<bool> returned = false, laterAnswered = false;
  RawServer server = Serving([&](const std::string& target) {
    if (target.ends_with("&pn=20")) {
      std::this_thread::sleep_for(200ms);
      return RawServer::Response(
          "302 Found", "Location: https://wappass.baidu.com/static/captcha/tuxing.html?ak=1\r\n",
          "");
    }
    if (target.ends_with("&pn=30") || target.ends_with("&pn=40")) {
      for (int i = 0; i < 1000 && !returned; ++i) std::this_thread::sleep_for(10ms);
      laterAnswered = !returned.load();
    }
    return Page("page");
  });
  const std::optional<ResultPages> pages =
      FetchResultPages(RequestTo(server, 5), std::stop_token());
  returned = true;
  ASSERT_TRUE(pages);
  ASSERT_EQ(pages->pages.size(), 3u);
  EXPECT_EQ(pages->pages[1].verdict.kind, PageVerdictKind::kFetched);
  EXPECT_EQ(pages->pages[2].verdict.kind, PageVerdictKind::kBlocked);
  EXPECT_FALSE(laterAnswered);
}

TEST(PageFetch, StopIsSeenBetweenHops) {
  std::stop_source stop;
  RawServer server = Serving([&](const std::string& target) {
    if (target.starts_with("/next")) return Page("next");
    stop.request_stop();
    return RawServer::Response("302 Found", "Location: /next\r\n", "");
  });
  EXPECT_FALSE(FetchResultPages(RequestTo(server, 1), stop.get_token()));
  EXPECT_EQ(Targets(server), std::vector<std::string>{"/s?wd=k"});
}

// An HTTPS result page is never followed down to plain HTTP, by either
// routine; a hop that stays on HTTPS is.
TEST(PageFetch, HttpsIsNotFollowedToHttp) {
  test::LoopbackServer plain;
  test::LoopbackServer secure(test::LoopbackServer::kHttps);
  for (test::LoopbackServer* server : {&plain, &secure}) {
    server->http().Get("/page", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<title>t</title>page", "text/html");
    });
  }
  secure.http().Get("/s", [&](const httplib::Request& req, httplib::Response& res) {
    res.set_redirect(req.get_param_value("wd") == "down" ? plain.url("/page")
                                                         : secure.url("/page"));
  });
  for (const RequestHeaders routine : {RequestHeaders::kMinimal, RequestHeaders::kBrowser}) {
    for (const bool down : {false, true}) {
      SCOPED_TRACE(std::string(routine == RequestHeaders::kMinimal ? "minimal" : "browser") +
                   (down ? " to http" : " to https"));
      SearchRequest request;
      request.row.searchAddress = secure.url("/s?wd=");
      request.row.traits.headers = routine;
      request.keyword = down ? "down" : "up";
      request.pages = 1;
      const std::size_t plainBefore = plain.requests().size();
      const std::optional<ResultPages> pages = FetchResultPages(request, std::stop_token());
      ASSERT_TRUE(pages);
      const PageVerdict& verdict = pages->pages[0].verdict;
      if (down) {
        EXPECT_EQ(verdict.kind, PageVerdictKind::kNotFetched);
        EXPECT_EQ(verdict.reason, FailureReason(FetchFailure::kRefusedRedirect));
        EXPECT_EQ(plain.requests().size(), plainBefore) << "nothing is sent in the clear";
        EXPECT_EQ(pages->pages[0].bodySize, 0u);
      } else {
        EXPECT_EQ(verdict.kind, PageVerdictKind::kFetched);
        EXPECT_EQ(pages->bodies.view(), "<title>t</title>page");
      }
    }
  }
}

// A hop answered after `pause`: "/s…" and "/hN" go to "/h(N+1)" up to `hops`, then a page.
RawServer SlowHops(int hops, std::chrono::milliseconds pause) {
  return Serving([=](const std::string& target) {
    std::this_thread::sleep_for(pause);
    const int hop = target.starts_with("/h") ? std::stoi(target.substr(2)) : 0;
    if (hop >= hops) return Page("page");
    return RawServer::Response("302 Found", "Location: /h" + std::to_string(hop + 1) + "\r\n", "");
  });
}

// After a time-out no further page is asked of the host, as after a block.
TEST(PageFetch, OneDeadlinePerPageAcrossHopsAndOnePerQuery) {
  struct Case {
    const char* what;
    int hops;  // redirects before each page, each answered after `pause`
    std::chrono::milliseconds pause;
    int pages;
    std::chrono::milliseconds page, query;
    std::size_t requests;  // fewer than this many are made
    int atOnce = kMaxPagesAtOnce;
  };
  const std::vector<Case> cases = {
      {"nine slow hops, one page deadline", 9, 300ms, 2, 1s, kQueryDeadline, 9},
      {"five slow pages one at a time, one query deadline", 0, 400ms, 5, kPageDeadline, 1s, 5, 1},
      // Pages 2..5 go out together and all outlive the deadline.
      {"five slow pages together, one query deadline", 0, 700ms, 5, kPageDeadline, 1s, 6},
  };
  for (const Case& c : cases) {
    RawServer server = SlowHops(c.hops, c.pause);
    SearchRequest request = RequestTo(server, c.pages);
    request.row.traits.pagesAtOnce = c.atOnce;
    request.pageDeadline = c.page;
    request.queryDeadline = c.query;
    const std::optional<ResultPages> pages = FetchResultPages(request, std::stop_token());
    ASSERT_TRUE(pages) << c.what;
    EXPECT_LT(pages->pages.size(), static_cast<std::size_t>(c.pages)) << c.what;
    EXPECT_TRUE(pages->pages.back().timedOut) << c.what;
    EXPECT_EQ(pages->pages.back().verdict.reason, FailureReason(FetchFailure::kTimeout)) << c.what;
    EXPECT_LT(server.requests().size(), c.requests) << c.what;
  }
}

TEST(PageFetch, LocationFormsAsHttpReadsThem) {
  struct Case {
    std::string header;  // the redirect's Location line, "PORT" standing for the server's
    std::string target;  // what is requested next
  };
  const std::vector<Case> cases = {
      {"LOCATION: /t/a", "/t/a"},
      {"Location:/t/b", "/t/b"},
      {"location: \t/t/c  ", "/t/c"},
      {"Location: t/d?u=https://x.example/", "/t/d?u=https://x.example/"},
      {"Location: //127.0.0.1:PORT/t/e", "/t/e"},
      {"Location: ../t/f/./g", "/t/f/g"},
      {"Location: ?q=1", "/s?q=1"},
      {"Location: http://127.0.0.1:PORT/t/h", "/t/h"},
  };
  for (const Case& c : cases) {
    std::atomic<int> port = 0;  // set once the server listens; read on its threads
    RawServer server = Serving([&](const std::string& target) {
      if (!target.starts_with("/s?wd=")) return Page("<title>t</title>" + target);
      std::string line = c.header;
      if (const std::size_t at = line.find("PORT"); at != std::string::npos) {
        line.replace(at, 4, std::to_string(port.load()));
      }
      return RawServer::Response("302 Found", line + "\r\n", "");
    });
    port = server.port();
    const std::optional<ResultPages> pages =
        FetchResultPages(RequestTo(server, 1), std::stop_token());
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->pages[0].verdict.kind, PageVerdictKind::kFetched) << c.header;
    const std::vector<std::string> targets = Targets(server);
    EXPECT_EQ(targets.size() == 2 ? targets[1] : "", c.target) << c.header;
  }
}

TEST(PageFetch, TenRedirectsAreFollowedNotEleven) {
  for (const int hops : {10, 11}) {
    RawServer server = SlowHops(hops, 0ms);
    const std::optional<ResultPages> pages =
        FetchResultPages(RequestTo(server, 1), std::stop_token());
    ASSERT_TRUE(pages);
    const PageVerdict& verdict = pages->pages[0].verdict;
    if (hops == 10) {
      EXPECT_EQ(verdict.kind, PageVerdictKind::kFetched);
    } else {
      EXPECT_EQ(verdict.kind, PageVerdictKind::kNotFetched);
      EXPECT_EQ(verdict.reason, FailureReason(FetchFailure::kTooManyRedirects));
    }
  }
}

TEST(PageFetch, WidePagesAreDecodedWhole) {
  const std::string text = "<p>结果一</p><p>结果二</p>";
  std::u16string wide;
  for (char32_t c : std::u32string(U"<p>结果一</p><p>结果二</p>")) wide += static_cast<char16_t>(c);
  const auto bytes = [&](bool bom, bool bigEndian) {
    std::string out = bom ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (char16_t unit : wide) {
      const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
      out += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return out;
  };
  std::string utf32 = "\xFF\xFE";
  utf32 += std::string(2, '\0');
  for (char32_t c : std::u32string(U"<p>结果一</p><p>结果二</p>")) {
    for (int shift = 0; shift < 32; shift += 8) utf32 += static_cast<char>((c >> shift) & 0xFF);
  }
  struct Case {
    const char* what;
    std::string contentType, body;
  };
  const std::vector<Case> cases = {
      {"UTF-16LE by its mark", "text/html", bytes(true, false)},
      {"UTF-16BE by its mark", "text/html; charset=utf-8", bytes(true, true)},
      {"UTF-16 by the header alone", "text/html; charset=UTF-16", bytes(false, false)},
      {"UTF-16BE by the header alone", "text/html; charset=utf-16be", bytes(false, true)},
      {"UTF-32 by its mark", "text/html", utf32},
  };
  for (const Case& c : cases) {
    RawServer server(RawServer::Replying(
        RawServer::Response("200 OK", "Content-Type: " + c.contentType + "\r\n", c.body)));
    std::optional<ResultPages> pages = FetchResultPages(RequestTo(server, 1), std::stop_token());
    ASSERT_TRUE(pages);
    const RegexSubject subject = JoinPages(*std::move(pages), CharsetFamily::kCp936);
    EXPECT_EQ(subject.text(), G(text)) << c.what;
  }
}

}  // namespace
}  // namespace quenlit
