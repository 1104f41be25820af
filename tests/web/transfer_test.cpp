// What the three routines share: the connection pool, threads, cancellation,
// and surviving broken servers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback_server.h"
#include "support/raw_server.h"
#include "text/encoding.h"
#include "web/abort_scope.h"
#include "web/com_fetch.h"
#include "web/header_lines.h"
#include "web/inet_fetch.h"
#include "web/transfer.h"
#include "web/winhttp_fetch.h"
#include "web_test_support.h"

namespace quenlit {
namespace {

using Clock = std::chrono::steady_clock;
using test::LoopbackServer;
using test::RawConnection;
using test::RawServer;

class TransferTest : public WebTest {};

TEST_F(TransferTest, SequentialRequestsReuseOneTlsConnection) {
  for (const char* routine : {"InetFetch", "ComFetch"}) {
    LoopbackServer server(LoopbackServer::kHttps);
    server.http().Get(R"(/page/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("page " + req.matches[1].str(), "text/html");
    });
    for (int page = 1; page <= 5; ++page) {
      const std::string address = server.url("/page/" + std::to_string(page));
      const Bytes body =
          routine == std::string("InetFetch") ? InetFetch(address).body : ComFetch(address).body;
      EXPECT_EQ(body, "page " + std::to_string(page)) << routine;
    }
    EXPECT_EQ(server.connection_count(), 1) << routine;
  }
}

TEST_F(TransferTest, ThreadsShareThePoolSafely) {
  LoopbackServer server(LoopbackServer::kHttps);
  server.http().Get(R"(/t/(\d+)/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.matches[1].str() + "." + req.matches[2].str(), "text/plain");
  });
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 8; ++i) {
        const std::string path = "/t/" + std::to_string(t) + "/" + std::to_string(i);
        const Bytes body =
            i % 2 ? ComFetch(server.url(path)).body : InetFetch(server.url(path)).body;
        if (body != std::to_string(t) + "." + std::to_string(i)) wrong++;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_LE(server.connection_count(), 8) << "connections are reused across threads";
}

TEST_F(TransferTest, AbortScopeEndsAWaitingRequest) {
  RawServer stalling([](RawConnection& c) {
    if (c.ReadRequest()) c.Stall();
  });
  std::atomic<bool> closing{false};
  std::thread closer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    closing = true;
  });
  const Clock::time_point start = Clock::now();
  FetchResult reply;
  {
    AbortScope scope([&] { return closing.load(); });
    reply = InetFetch(stalling.url("/"));
  }
  const auto elapsed = Clock::now() - start;
  closer.join();
  EXPECT_EQ(reply.body, "");
  EXPECT_EQ(reply.headers, std::string(5000, ' '));
  EXPECT_EQ(reply.failure, FetchFailure::kAborted);
  EXPECT_LT(elapsed, std::chrono::seconds(2)) << "not the 60-second time-out";
  // Outside the scope transfers run normally again.
  RawServer ok(RawServer::Replying(RawServer::Response("200 OK", "", "fine")));
  EXPECT_EQ(InetFetch(ok.url("/")).body, "fine");
}

// A server that answers with one byte every 100 ms, forever: every idle
// time-out is satisfied, only the deadline ends it.
TEST_F(TransferTest, DeadlineEndsADrippingTransfer) {
  RawServer dripping([](RawConnection& c) {
    if (!c.ReadRequest()) return;
    const std::string head = "HTTP/1.1 200 OK\r\nX-Slow: ";
    for (std::size_t i = 0;; ++i) {
      if (!c.Write(i < head.size() ? head.substr(i, 1) : "x")) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  const auto deadline = std::chrono::milliseconds(800);
  const auto timed = [](auto fetch) {
    const Clock::time_point start = Clock::now();
    const FetchResult reply = fetch();
    return std::pair(reply, Clock::now() - start);
  };
  const std::string address = dripping.url("/");
  const std::pair<FetchResult, Clock::duration> runs[] = {
      timed([&] { return InetFetch(address, {.deadline = deadline}); }),
      timed([&] { return ComFetch(address, {.deadline = deadline}); }),
      timed([&] { return WinHttpFetch(address, {.deadline = deadline}); }),
  };
  for (const auto& [reply, elapsed] : runs) {
    EXPECT_EQ(reply.failure, FetchFailure::kTimeout);
    EXPECT_EQ(reply.reason, FailureReason(FetchFailure::kTimeout));
    EXPECT_GE(elapsed, deadline / 2) << "ended by the deadline, not before";
    EXPECT_LT(elapsed, std::chrono::seconds(10)) << "not an idle time-out";
  }
  EXPECT_EQ(runs[2].first.errorText, Utf8ToAnsi("712 服务器未响应!"));
}

// WinHttpFetch follows redirects, but never from HTTPS down to plain HTTP;
// the page routines return the redirect itself and ask nothing more.
TEST_F(TransferTest, RedirectsNeverLeaveHttpsForHttp) {
  LoopbackServer plain;
  LoopbackServer secure(LoopbackServer::kHttps);
  for (LoopbackServer* server : {&plain, &secure}) {
    server->http().Get("/target", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("arrived", "text/plain");
    });
    server->http().Get("/to-plain", [&](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(plain.url("/target"));
    });
    server->http().Get("/to-secure", [&](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(secure.url("/target"));
    });
  }
  const struct {
    const char* name;
    std::function<FetchResult(const std::string&)> fetch;
    bool follows;
  } routines[] = {
      {"InetFetch", [](const std::string& a) { return InetFetch(a); }, false},
      {"ComFetch", [](const std::string& a) { return ComFetch(a); }, false},
      {"WinHttpFetch", [](const std::string& a) { return WinHttpFetch(a); }, true},
  };
  const struct {
    std::string address;
    bool followed;
  } rows[] = {
      {plain.url("/to-plain"), true},
      {plain.url("/to-secure"), true},
      {secure.url("/to-secure"), true},
      {secure.url("/to-plain"), false},
  };
  for (const auto& routine : routines) {
    for (const auto& row : rows) {
      const std::size_t plainTargets = plain.requests().size();
      const std::size_t asked = plainTargets + secure.requests().size();
      const FetchResult reply = routine.fetch(row.address);
      const std::string name = routine.name + (" " + row.address);
      if (!routine.follows) {
        EXPECT_TRUE(reply.ok()) << name;
        EXPECT_EQ(reply.status, 302) << name;
        EXPECT_EQ(plain.requests().size() + secure.requests().size(), asked + 1) << name;
      } else if (row.followed) {
        EXPECT_TRUE(reply.ok()) << name;
        EXPECT_EQ(reply.body, "arrived") << name;
        EXPECT_EQ(reply.status, 200) << name;
      } else {
        EXPECT_EQ(reply.failure, FetchFailure::kRefusedRedirect) << name;
        EXPECT_NE(reply.body, "arrived") << name;
        EXPECT_EQ(plain.requests().size(), plainTargets) << name << ": plain HTTP was asked";
      }
    }
  }
}

// A caller's cookies go out in one Cookie line, and a redirect leads
// them nowhere.
TEST_F(TransferTest, TheCallersCookieLineGoesToTheSiteAskedOnly) {
  RawServer elsewhere(RawServer::Replying(RawServer::Response("200 OK", "", "elsewhere")));
  RawServer site([&](RawConnection& c) {
    while (auto request = c.ReadRequest()) {
      if (request->target == "/hop") {
        c.Write(RawServer::Response("302 Found", "Set-Cookie: hop=1; Path=/\r\nLocation: /end\r\n",
                                    ""));
      } else if (request->target == "/away") {
        c.Write(RawServer::Response("302 Found", "Location: " + elsewhere.url("/x") + "\r\n", ""));
      } else {
        c.Write(RawServer::Response("200 OK", "", "end"));
      }
    }
  });
  const auto cookieLines = [](const test::RawRequest& request) {
    std::vector<std::string> found;
    for (const std::string& line : request.lines) {
      if (SameHeaderName(HeaderLineName(line), "Cookie")) found.push_back(line);
    }
    return found;
  };
  const struct {
    const char* name;
    std::function<FetchResult(const std::string&)> fetch;
  } routines[] = {
      {"ComFetch", [](const std::string& a) { return ComFetch(a, {.headers = "Cookie: a=1"}); }},
  };
  for (const auto& routine : routines) {
    const std::size_t before = site.requests().size();
    EXPECT_EQ(routine.fetch(site.url("/hop")).status, 302) << routine.name;
    const std::vector<test::RawRequest> seen = site.requests();
    ASSERT_EQ(seen.size(), before + 1) << routine.name;
    EXPECT_EQ(cookieLines(seen[before]), std::vector<std::string>{"Cookie: a=1"}) << routine.name;

    EXPECT_EQ(routine.fetch(site.url("/away")).status, 302) << routine.name;
    EXPECT_TRUE(elsewhere.requests().empty()) << routine.name;
  }
}

// A body of announced length lands in one buffer of that size: no regrowth
// on the way, and none of the routines copies it into a bigger one.
TEST_F(TransferTest, AnnouncedBodyFillsOneBufferOfItsSize) {
  const std::string page(3 << 20, 'p');
  LoopbackServer server;
  server.http().Get("/", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(page, "text/html");
  });
  const std::string address = server.url("/");
  const FetchResult replies[] = {InetFetch(address), ComFetch(address), WinHttpFetch(address)};
  for (const FetchResult& reply : replies) {
    EXPECT_EQ(reply.body, page);
    EXPECT_EQ(reply.body.capacity(), page.size());
  }
}

// Answers one request with `head`, then `chunk` again and again until the client leaves.
RawServer::Handler WritingForever(std::string head, std::string chunk) {
  return [head = std::move(head), chunk = std::move(chunk)](RawConnection& c) {
    if (!c.ReadRequest() || !c.Write(head)) return;
    while (c.Write(chunk)) {
    }
  };
}

TEST_F(TransferTest, EndlessBodyIsCutAtTheCap) {
  RawServer server(
      WritingForever("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", std::string(65536, 'e')));
  // The read fails at the cap and the body holds what arrived.
  const FetchResult reply = InetFetch(server.url("/"));
  EXPECT_EQ(reply.body.size(), kBodyCap);
  EXPECT_EQ(reply.failure, FetchFailure::kIncomplete);
}

// Broken servers: each routine ends with its quiet failure, nothing hangs or grows.
TEST_F(TransferTest, BrokenServers) {
  struct Case {
    const char* name;
    RawServer::Handler handler;
    const char* winHttpError;  // UTF-8
    FetchFailure failure;
  };
  const Case cases[] = {
      {"garbage instead of a status line", RawServer::Replying("GARBAGE\r\n\r\n"),
       "712 服务器未响应!", FetchFailure::kIncomplete},
      {"truncated chunked body",
       [](RawConnection& c) {
         if (c.ReadRequest()) {
           c.Write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n9\r\nhel");
         }
       },
       "713 读取数据失败!", FetchFailure::kIncomplete},
      {"endless header lines",
       WritingForever("HTTP/1.1 200 OK\r\n", "X-Again: and again and again\r\n"),
       "712 服务器未响应!", FetchFailure::kIncomplete},
      {"reset before the answer",
       [](RawConnection& c) {
         if (c.ReadRequest()) c.Reset();
       },
       "712 服务器未响应!", FetchFailure::kReset},
  };
  for (const Case& broken : cases) {
    RawServer server(broken.handler);
    const Clock::time_point start = Clock::now();

    const FetchResult inet = InetFetch(server.url("/loop"));
    EXPECT_LE(inet.body.size(), kBodyCap) << broken.name;
    EXPECT_EQ(inet.failure, broken.failure) << broken.name;

    const FetchResult com = ComFetch(server.url("/loop"), {.deadline = std::chrono::seconds(1)});
    EXPECT_EQ(com.body, "") << broken.name;
    EXPECT_EQ(com.status, 0) << broken.name;
    EXPECT_EQ(com.failure, broken.failure) << broken.name;

    const FetchResult win =
        WinHttpFetch(server.url("/loop"), {.deadline = std::chrono::seconds(1)});
    EXPECT_EQ(win.errorText, Utf8ToAnsi(broken.winHttpError)) << broken.name;
    EXPECT_EQ(win.failure, broken.failure) << broken.name;

    EXPECT_LT(Clock::now() - start, std::chrono::seconds(20)) << broken.name;
  }
}

// A redirect loop ends WinHttpFetch with its failure; the page routines
// return the first redirect and ask nothing more.
TEST_F(TransferTest, ARedirectLoop) {
  RawServer server(
      RawServer::Replying(RawServer::Response("302 Found", "Location: /loop\r\n", "")));
  const FetchResult win = WinHttpFetch(server.url("/loop"), {.deadline = std::chrono::seconds(5)});
  EXPECT_EQ(win.errorText, Utf8ToAnsi("712 服务器未响应!"));
  EXPECT_EQ(win.failure, FetchFailure::kTooManyRedirects);

  const std::size_t asked = server.requests().size();
  for (const FetchResult& page : {InetFetch(server.url("/loop")), ComFetch(server.url("/loop"))}) {
    EXPECT_TRUE(page.ok());
    EXPECT_EQ(page.status, 302);
  }
  EXPECT_EQ(server.requests().size(), asked + 2);
}

}  // namespace
}  // namespace quenlit
