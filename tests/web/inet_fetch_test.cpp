#include "web/inet_fetch.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/forward_proxy.h"
#include "support/loopback_server.h"
#include "support/raw_server.h"
#include "text/encoding.h"
#include "web/header_text.h"
#include "web_test_support.h"

namespace quenlit {
namespace {

using test::ForwardProxy;
using test::LoopbackServer;
using test::RawServer;
using Lines = std::vector<std::string>;

class InetFetchTest : public WebTest {};

TEST_F(InetFetchTest, AddressAloneSendsTheDefaultBlock) {
  RawServer server(RawServer::Replying(RawServer::Response("200 OK", "", "body")));
  const std::string address = server.url("/s?wd=1&pn=10");
  const FetchResult reply = InetFetch(address);
  EXPECT_EQ(reply.body, "body");
  EXPECT_TRUE(reply.ok());
  EXPECT_EQ(reply.status, 200);
  ASSERT_EQ(server.requests().size(), 1u);
  const test::RawRequest request = server.requests()[0];
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.target, "/s?wd=1&pn=10");
  EXPECT_EQ(request.lines[0], "Host: 127.0.0.1:" + std::to_string(server.port()));
  EXPECT_EQ(LinesAfterHost(request), (Lines{std::string("User-Agent: ") + kIeAgent, "Accept: */*",
                                            "Referer: " + address, "Accept-Language: zh-cn"}));
  EXPECT_EQ(request.body, "");
}

TEST_F(InetFetchTest, AddressWithoutSchemeOrWithChineseText) {
  RawServer server(RawServer::Replying(RawServer::Response("200 OK", "", "ok")));
  const std::string hostAndPort = "127.0.0.1:" + std::to_string(server.port());
  EXPECT_EQ(InetFetch(hostAndPort + "/x").body, "ok");
  EXPECT_EQ(InetFetch("HTTP://" + hostAndPort + "/s?wd=" + Utf8ToAnsi("中 文") + "&x=%41").body,
            "ok");
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[0].target, "/x");
  EXPECT_EQ(server.requests()[1].target, "/s?wd=%E4%B8%AD%20%E6%96%87&x=%41");
}

TEST_F(InetFetchTest, ReturnedHeaders) {
  RawServer server(RawServer::Replying(RawServer::Response(
      "200 OK", "SET-COOKIE: s=1; path=/set\r\nset-cookie: b=3\r\nSet-Cookie: c=deleted\r\n",
      "ok")));
  // Host "localhost" and path "/set" keep these jar cookies away from other tests.
  const FetchResult reply =
      InetFetch("http://localhost:" + std::to_string(server.port()) + "/set/x");
  EXPECT_EQ(reply.headers,
            "HTTP/1.1 200 OK\r\nSet-Cookie: s=1; path=/set\r\nSet-Cookie: b=3\r\n"
            "Set-Cookie: c=deleted\r\nContent-Length: 2\r\n\r\n");
}

TEST_F(InetFetchTest, ProcessJarKeepsCookiesAcrossRequests) {
  RawServer server([](test::RawConnection& c) {
    while (auto request = c.ReadRequest()) {
      const std::string cookie = request->header("Cookie").value_or("none");
      c.Write(RawServer::Response("200 OK", "Set-Cookie: jar=1; Path=/jar\r\n", cookie));
    }
  });
  // Host "localhost" and path "/jar" keep this jar cookie away from other tests.
  const std::string base = "http://localhost:" + std::to_string(server.port());
  EXPECT_EQ(InetFetch(base + "/jar/1").body, "none");
  EXPECT_EQ(InetFetch(base + "/jar/2").body, "jar=1");
}

TEST_F(InetFetchTest, ARedirectIsReturnedNotFollowed) {
  LoopbackServer server;
  server.http().Get("/from", [](const httplib::Request&, httplib::Response& res) {
    res.status = 302;
    res.set_header("Location", "/to");
    res.set_content("moved", "text/plain");
  });
  server.http().Get("/to", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("arrived", "text/plain");
  });
  const FetchResult reply = InetFetch(server.url("/from"));
  EXPECT_TRUE(reply.ok());
  EXPECT_EQ(reply.body, "moved");
  EXPECT_EQ(reply.status, 302);
  EXPECT_EQ(reply.headers.rfind("HTTP/1.1 302 Found\r\n", 0), 0u) << reply.headers;
  EXPECT_EQ(TextBetween(reply.headers, "Location: ", "\r\n"), "/to");
  EXPECT_EQ(server.requests().size(), 1u) << "the redirect was followed";
}

TEST_F(InetFetchTest, HeaderBlockOf5000BytesGivesSpaces) {
  // The block is the status line, X-Pad, Content-Length, each with "\r\n", and the empty line.
  const auto padFor = [](std::size_t blockSize) {
    const std::size_t fixed =
        std::string("HTTP/1.1 200 OK\r\nX-Pad: \r\nContent-Length: 2\r\n\r\n").size();
    return std::string(blockSize - fixed, 'p');
  };
  for (std::size_t size : {4999u, 5000u}) {
    RawServer server(RawServer::Replying(
        RawServer::Response("200 OK", "X-Pad: " + padFor(size) + "\r\n", "ok")));
    const FetchResult reply = InetFetch(server.url("/"));
    EXPECT_EQ(reply.body, "ok");
    const Text& headers = reply.headers;
    if (size < 5000) {
      EXPECT_EQ(headers.size(), size);
      EXPECT_EQ(headers.rfind("HTTP/1.1 200 OK", 0), 0u);
    } else {
      EXPECT_EQ(headers, std::string(5000, ' '));
    }
  }
}

TEST_F(InetFetchTest, FailuresAreQuiet) {
  // A request that cannot even be made hands back nothing but why.
  FetchResult reply = InetFetch("http:///x");
  EXPECT_EQ(reply.failure, FetchFailure::kBadAddress);
  EXPECT_EQ(reply.body, "");
  EXPECT_EQ(reply.headers, "");

  // An unreachable host gets through to the read: empty body, 5000 spaces.
  const int port = test::UnusedLoopbackPort();
  reply = InetFetch("http://127.0.0.1:" + std::to_string(port) + "/");
  EXPECT_EQ(reply.body, "");
  EXPECT_EQ(reply.headers, std::string(5000, ' '));
  EXPECT_EQ(reply.failure, FetchFailure::kConnect);
  EXPECT_EQ(reply.reason, Utf8ToAnsi("无法连接"));
  EXPECT_EQ(reply.error, CURLE_COULDNT_CONNECT);

  // An error status is no failure: its page comes back.
  RawServer server(RawServer::Replying(RawServer::Response("404 Not Found", "", "no such page")));
  reply = InetFetch(server.url("/"));
  EXPECT_EQ(reply.body, "no such page");
  EXPECT_EQ(reply.status, 404);
  EXPECT_TRUE(reply.ok());
}

TEST_F(InetFetchTest, HttpsVerifiesTheCertificate) {
  LoopbackServer trusted(LoopbackServer::kHttps);
  trusted.http().Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secure", "text/plain");
  });
  EXPECT_EQ(InetFetch(trusted.url("/")).body, "secure");
  EXPECT_EQ(InetFetch("HTTPS://localhost:" + std::to_string(trusted.port()) + "/").body, "secure");

  test::TestCertificates strangers;
  LoopbackServer untrusted(strangers);
  untrusted.http().Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secure", "text/plain");
  });
  const FetchResult reply = InetFetch(untrusted.url("/"));
  EXPECT_EQ(reply.body, "");
  EXPECT_EQ(reply.headers, std::string(5000, ' '));
  EXPECT_EQ(reply.failure, FetchFailure::kCertificate);
  EXPECT_EQ(reply.reason, Utf8ToAnsi("证书验证失败"));
  EXPECT_TRUE(untrusted.requests().empty());
}

TEST_F(InetFetchTest, ThroughAProxy) {
  LoopbackServer plain;
  plain.http().Get("/p", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("via proxy", "text/plain");
  });
  LoopbackServer secure(LoopbackServer::kHttps);
  secure.http().Get("/s", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("tunnelled", "text/plain");
  });
  ForwardProxy proxy;
  const ScopedProxyOverride viaProxy(proxy.address());
  EXPECT_EQ(InetFetch(plain.url("/p")).body, "via proxy");
  EXPECT_EQ(InetFetch(secure.url("/s")).body, "tunnelled");
  const std::vector<test::RawRequest> seen = proxy.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method + " " + seen[0].target, "GET " + plain.url("/p"));
  EXPECT_EQ(seen[1].method + " " + seen[1].target,
            "CONNECT 127.0.0.1:" + std::to_string(secure.port()));
}

}  // namespace
}  // namespace quenlit
