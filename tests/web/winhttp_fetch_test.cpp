#include "web/winhttp_fetch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/forward_proxy.h"
#include "support/loopback_server.h"
#include "support/raw_server.h"
#include "text/encoding.h"
#include "text/escaped.h"
#include "web_test_support.h"

namespace quenlit {
namespace {

using test::LoopbackServer;
using test::RawServer;
using Lines = std::vector<std::string>;

class WinHttpFetchTest : public WebTest {};

const std::string kAgent =
    "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)";
const std::string kAccept = "Accept: text/html, application/xhtml+xml, */*";
const std::string kEncoding = "Accept-Encoding: gbk, GB2312";
const std::string kLanguage = "Accept-Language: zh-cn";
const std::string kCache = "Cache-Control: no-cache";

TEST_F(WinHttpFetchTest, SendsTheDefaultLines) {
  RawServer server(RawServer::Replying(RawServer::Response("200 OK", "", "ok")));
  const FetchResult reply = WinHttpFetch(server.url("/su?wd=a"));
  EXPECT_EQ(reply.body, "ok");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.statusText, "200 OK");
  EXPECT_EQ(reply.error, 0);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].method, "GET");
  EXPECT_EQ(server.requests()[0].target, "/su?wd=a");
  EXPECT_EQ(LinesAfterHost(server.requests()[0]),
            (Lines{kAgent, kAccept, kEncoding, kLanguage, kCache}));
}

TEST_F(WinHttpFetchTest, ReplyParts) {
  RawServer server(RawServer::Replying(RawServer::Response(
      "404 Not Found",
      "Set-Cookie: a=1; path=/; HttpOnly\r\nset-cookie: b=2\r\nx-where: /elsewhere\r\n", "here")));
  const FetchResult reply = WinHttpFetch(server.url("/"));
  EXPECT_EQ(reply.body, "here");
  EXPECT_EQ(reply.error, 0);
  EXPECT_NE(Find(reply.headers, "\r\nx-where: /elsewhere\r\n"), -1) << reply.headers;
  EXPECT_EQ(reply.status, 404);
  EXPECT_EQ(reply.statusText, "404 Not Found");
  EXPECT_EQ(reply.headers.rfind("HTTP/1.1 404 Not Found\r\n", 0), 0u) << reply.headers;
  EXPECT_NE(Find(reply.headers, "\r\nSet-Cookie: b=2\r\n"), -1) << reply.headers;
}

TEST_F(WinHttpFetchTest, ProxyWithCredentials) {
  LoopbackServer plain;
  plain.http().Get("/p", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("plain", "text/plain");
  });
  LoopbackServer secure(LoopbackServer::kHttps);
  secure.http().Get("/s", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.has_header("Proxy-Authorization") ? "leaked" : "secure", "text/plain");
  });
  test::ForwardProxy proxy("Basic dTpw");  // u:p
  {
    const ScopedProxyOverride withCredentials("http://u:p@" + proxy.address());
    EXPECT_EQ(WinHttpFetch(plain.url("/p")).body, "plain");
    EXPECT_EQ(WinHttpFetch(secure.url("/s")).body, "secure");
  }
  const ScopedProxyOverride withoutCredentials(proxy.address());
  const FetchResult refused = WinHttpFetch(plain.url("/p"));
  EXPECT_EQ(refused.body, "");
  EXPECT_EQ(refused.status, 407);
  ASSERT_EQ(proxy.requests().size(), 3u);
  EXPECT_EQ(proxy.requests()[1].method, "CONNECT");
}

TEST_F(WinHttpFetchTest, NumberedErrors) {
  const auto error = [](const char* utf8) { return Utf8ToAnsi(utf8); };
  const std::string body(1000, 'b');
  RawServer dropping([](test::RawConnection& c) { c.ReadRequest(); });
  RawServer resetting([&](test::RawConnection& c) {
    if (!c.ReadRequest()) return;
    c.Write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + body.substr(0, 10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    c.Reset();
  });
  RawServer stalling([](test::RawConnection& c) {
    if (c.ReadRequest()) c.Stall();
  });
  const std::string closed = "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) + "/";
  struct Row {
    const char* name;
    std::string address;
    std::string result, status;
    FetchFailure failure;
  };
  const Row rows[] = {
      {"no scheme", "a.b/x", "", error("701 解析URL地址失败!"), FetchFailure::kBadAddress},
      {"other scheme", "ftp://a.b/x", "", error("701 解析URL地址失败!"), FetchFailure::kBadAddress},
      {"connection refused", closed, "", error("711 发送请求失败!"), FetchFailure::kConnect},
      {"connection dropped", dropping.url("/"), "", error("712 服务器未响应!"),
       FetchFailure::kReset},
      {"no answer within the time-out", stalling.url("/"), "", error("712 服务器未响应!"),
       FetchFailure::kTimeout},
      {"reset mid-body keeps what arrived", resetting.url("/"), body.substr(0, 10),
       error("713 读取数据失败!"), FetchFailure::kIncomplete},
  };
  for (const Row& row : rows) {
    const FetchResult reply = WinHttpFetch(row.address, {.deadline = std::chrono::seconds(1)});
    EXPECT_EQ(reply.body, row.result) << row.name;
    EXPECT_EQ(reply.errorText, row.status) << row.name << ": " << testing::Escaped(reply.errorText);
    EXPECT_EQ(reply.error, std::stoi(row.status)) << row.name;
    EXPECT_EQ(reply.failure, row.failure) << row.name;
  }
}

}  // namespace
}  // namespace quenlit
