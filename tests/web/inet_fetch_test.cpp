#include "web/inet_fetch.h"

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
  EXPECT_EQ(InetFetch(address), "body");
  ASSERT_EQ(server.requests().size(), 1u);
  const test::RawRequest request = server.requests()[0];
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.target, "/s?wd=1&pn=10");
  EXPECT_EQ(request.lines[0], "Host: 127.0.0.1:" + std::to_string(server.port()));
  EXPECT_EQ(LinesAfterHost(request), (Lines{std::string("User-Agent: ") + kIeAgent, "Accept: */*",
                                            "Referer: " + address, "Accept-Language: zh-cn"}));
  EXPECT_EQ(request.body, "");
}

TEST_F(InetFetchTest, HeaderBlocksAndBodies) {
  struct Row {
    const char* name;
    int method;
    std::string headers, sendText, cookies;
    bool cookiesGiven;
    std::string method_sent;
    Lines expected;  // after Host; "R" stands for the Referer line
    std::string body;
  };
  const std::string ua = std::string("User-Agent: ") + kIeAgent;
  const Row rows[] = {
      {"agent in any letter case, kept in the block",
       0,
       "user-agent: X",
       "",
       "",
       false,
       "GET",
       {"user-agent: X", "Accept: */*", "R", "Accept-Language: zh-cn"},
       ""},
      {"caller's Accept and Referer kept",
       0,
       "Referer: r\r\nAccept: a/b",
       "",
       "",
       false,
       "GET",
       {ua, "Referer: r", "Accept: a/b", "Accept-Language: zh-cn"},
       ""},
      {"post sends the text with the form type",
       1,
       "",
       "a=1",
       "",
       false,
       "POST",
       {ua, "Accept: */*", "R", "Accept-Language: zh-cn",
        "Content-Type: application/x-www-form-urlencoded", "Content-Length: 3"},
       "a=1"},
      {"caller's content type kept",
       1,
       "Content-Type: text/plain",
       "x",
       "",
       false,
       "POST",
       {ua, "Content-Type: text/plain", "Accept: */*", "R", "Accept-Language: zh-cn",
        "Content-Length: 1"},
       "x"},
      {"get never sends the text",
       0,
       "",
       "a=1",
       "",
       false,
       "GET",
       {ua, "Accept: */*", "R", "Accept-Language: zh-cn"},
       ""},
      {"method 9 is a get",
       9,
       "",
       "",
       "",
       false,
       "GET",
       {ua, "Accept: */*", "R", "Accept-Language: zh-cn"},
       ""},
      {"put sends an empty body",
       3,
       "",
       "",
       "",
       false,
       "PUT",
       {ua, "Accept: */*", "R", "Accept-Language: zh-cn", "Content-Length: 0"},
       ""},
      {"cookie text gets its header name",
       0,
       "",
       "",
       "a=1",
       true,
       "GET",
       {ua, "Accept: */*", "R", "Accept-Language: zh-cn", "Cookie: a=1"},
       ""},
      {"cookie line taken as it is",
       0,
       "",
       "",
       "Cookie: a=1",
       true,
       "GET",
       {ua, "Accept: */*", "R", "Accept-Language: zh-cn", "Cookie: a=1"},
       ""},
      {"empty cookies add no line",
       0,
       "",
       "",
       "",
       true,
       "GET",
       {ua, "Accept: */*", "R", "Accept-Language: zh-cn"},
       ""},
  };
  for (const Row& row : rows) {
    RawServer server(RawServer::Replying(RawServer::Response("200 OK", "", "ok")));
    const std::string address = server.url("/p");
    Text headers = row.headers;
    Text cookies = row.cookies;
    Bytes sendBytes;
    EXPECT_EQ(InetFetch(address, {.method = row.method,
                                  .sendText = row.sendText,
                                  .cookies = row.cookiesGiven ? &cookies : nullptr,
                                  .headers = &headers,
                                  .sendBytes = &sendBytes}),
              "ok")
        << row.name;
    ASSERT_EQ(server.requests().size(), 1u) << row.name;
    const test::RawRequest request = server.requests()[0];
    Lines expected = row.expected;
    for (std::string& line : expected) {
      if (line == "R") line = "Referer: " + address;
    }
    EXPECT_EQ(request.method, row.method_sent) << row.name;
    EXPECT_EQ(LinesAfterHost(request), expected) << row.name;
    EXPECT_EQ(request.body, row.body) << row.name;
    EXPECT_EQ(sendBytes, row.method == 0 ? "" : row.sendText) << row.name << ": sendBytes";
    // The block handed back is what was sent, cookie line included, without libcurl's lines.
    Lines sent;
    for (const std::string& line : expected) {
      if (line != ua && line.rfind("Content-Length", 0) != 0) sent.push_back(line);
    }
    EXPECT_EQ(Split(headers, "\r\n"), sent) << row.name << ": headers out";
  }
}

TEST_F(InetFetchTest, AddressWithoutSchemeOrWithChineseText) {
  RawServer server(RawServer::Replying(RawServer::Response("200 OK", "", "ok")));
  const std::string hostAndPort = "127.0.0.1:" + std::to_string(server.port());
  EXPECT_EQ(InetFetch(hostAndPort + "/x"), "ok");
  EXPECT_EQ(InetFetch("HTTP://" + hostAndPort + "/s?wd=" + Utf8ToAnsi("中 文") + "&x=%41"), "ok");
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[0].target, "/x");
  EXPECT_EQ(server.requests()[1].target, "/s?wd=%E4%B8%AD%20%E6%96%87&x=%41");
}

TEST_F(InetFetchTest, ReturnedHeadersAndCookies) {
  RawServer server(RawServer::Replying(RawServer::Response(
      "200 OK", "SET-COOKIE: s=1; path=/\r\nset-cookie: b=3\r\nSet-Cookie: c=deleted\r\n", "ok")));
  // Given cookies keep the process-wide jar out of it (and out of later tests).
  Text noCookies, returnedHeaders, returnedCookies;
  InetFetch(server.url("/"), {.cookies = &noCookies,
                              .returnedCookies = &returnedCookies,
                              .returnedHeaders = &returnedHeaders,
                              .mergeCookies = false});
  EXPECT_EQ(returnedCookies, "s=1; b=3; c=deleted");
  EXPECT_EQ(returnedHeaders,
            "HTTP/1.1 200 OK\r\nSet-Cookie: s=1; path=/\r\nSet-Cookie: b=3\r\n"
            "Set-Cookie: c=deleted\r\nContent-Length: 2\r\n\r\n");

  Text cookies = "a=1; b = 2; c=9";
  InetFetch(server.url("/"), {.cookies = &cookies, .returnedCookies = &returnedCookies});
  EXPECT_EQ(returnedCookies, "s=1; b=3; a=1");
  EXPECT_EQ(cookies, "s=1; b=3; a=1");

  cookies = "a=1";
  InetFetch(server.url("/"),
            {.cookies = &cookies, .returnedCookies = &returnedCookies, .mergeCookies = false});
  EXPECT_EQ(returnedCookies, "s=1; b=3; c=deleted");
  EXPECT_EQ(cookies, "a=1");
}

TEST_F(InetFetchTest, ProcessJarWorksOnlyWhileCookiesAreAbsent) {
  RawServer server([](test::RawConnection& c) {
    while (auto request = c.ReadRequest()) {
      const std::string cookie = request->header("Cookie").value_or("none");
      c.Write(RawServer::Response("200 OK", "Set-Cookie: jar=1; Path=/jar\r\n", cookie));
    }
  });
  // Host "localhost" and path "/jar" keep this jar cookie away from other tests.
  const std::string base = "http://localhost:" + std::to_string(server.port());
  EXPECT_EQ(InetFetch(base + "/jar/1"), "none");
  EXPECT_EQ(InetFetch(base + "/jar/2"), "jar=1");
  Text given;
  EXPECT_EQ(InetFetch(base + "/jar/3", {.cookies = &given}), "none");
  Text own = "own=2";
  EXPECT_EQ(InetFetch(base + "/jar/4", {.cookies = &own}), "own=2");
}

TEST_F(InetFetchTest, RedirectFollowedOrForbidden) {
  LoopbackServer server;
  server.http().Get("/from", [](const httplib::Request&, httplib::Response& res) {
    res.status = 302;
    res.set_header("Location", "/to");
    res.set_content("moved", "text/plain");
  });
  server.http().Get("/to", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("arrived", "text/plain");
  });
  Text headers;
  EXPECT_EQ(InetFetch(server.url("/from"), {.returnedHeaders = &headers}), "arrived");
  EXPECT_EQ(headers.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << headers;
  EXPECT_EQ(Find(headers, "Location"), -1) << "only the final response's headers";

  EXPECT_EQ(InetFetch(server.url("/from"), {.returnedHeaders = &headers, .forbidRedirect = true}),
            "moved");
  EXPECT_EQ(headers.rfind("HTTP/1.1 302 Found\r\n", 0), 0u) << headers;
  EXPECT_EQ(TextBetween(headers, "Location: ", "\r\n"), "/to");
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
    Text headers;
    EXPECT_EQ(InetFetch(server.url("/"), {.returnedHeaders = &headers}), "ok");
    if (size < 5000) {
      EXPECT_EQ(headers.size(), size);
      EXPECT_EQ(headers.rfind("HTTP/1.1 200 OK", 0), 0u);
    } else {
      EXPECT_EQ(headers, std::string(5000, ' '));
    }
  }
}

TEST_F(InetFetchTest, FailuresAreQuiet) {
  Text headers = "X: 1", returnedHeaders = "untouched", cookies = "c=1", returnedCookies = "r";
  // A request that cannot even be made leaves every output as it was.
  EXPECT_EQ(InetFetch("http:///x", {.cookies = &cookies,
                                    .returnedCookies = &returnedCookies,
                                    .headers = &headers,
                                    .returnedHeaders = &returnedHeaders}),
            "");
  EXPECT_EQ(headers, "X: 1");
  EXPECT_EQ(returnedHeaders, "untouched");
  EXPECT_EQ(returnedCookies, "r");

  // An unreachable host gets through to the read: empty body, 5000 spaces.
  const std::string closed = "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) + "/";
  EXPECT_EQ(
      InetFetch(closed, {.returnedCookies = &returnedCookies, .returnedHeaders = &returnedHeaders}),
      "");
  EXPECT_EQ(returnedHeaders, std::string(5000, ' '));
  EXPECT_EQ(returnedCookies, "");

  // An error status is no failure: its page comes back.
  RawServer server(RawServer::Replying(RawServer::Response("404 Not Found", "", "no such page")));
  EXPECT_EQ(InetFetch(server.url("/")), "no such page");
}

TEST_F(InetFetchTest, HttpsVerifiesTheCertificate) {
  LoopbackServer trusted(LoopbackServer::kHttps);
  trusted.http().Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secure", "text/plain");
  });
  EXPECT_EQ(InetFetch(trusted.url("/")), "secure");
  EXPECT_EQ(InetFetch("HTTPS://localhost:" + std::to_string(trusted.port()) + "/"), "secure");

  test::TestCertificates strangers;
  LoopbackServer untrusted(strangers);
  untrusted.http().Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secure", "text/plain");
  });
  Text headers;
  EXPECT_EQ(InetFetch(untrusted.url("/"), {.returnedHeaders = &headers}), "");
  EXPECT_EQ(headers, std::string(5000, ' '));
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
  EXPECT_EQ(InetFetch(plain.url("/p"), {.proxy = proxy.address()}), "via proxy");
  EXPECT_EQ(InetFetch(secure.url("/s"), {.proxy = proxy.address()}), "tunnelled");
  const std::vector<test::RawRequest> seen = proxy.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method + " " + seen[0].target, "GET " + plain.url("/p"));
  EXPECT_EQ(seen[1].method + " " + seen[1].target,
            "CONNECT 127.0.0.1:" + std::to_string(secure.port()));
}

}  // namespace
}  // namespace quenlit
