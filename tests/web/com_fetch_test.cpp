/*
 * Runs ComFetch against loopback servers and checks both ends of the exchange: the header lines
 * the server received and the body, status, headers and failure the caller gets back. Raw servers
 * serve where exact bytes or a stalled reply matter, and LoopbackServer where routes or HTTPS do.
 * An HTTP error or a redirect counts as a completed transfer, while a failed one leaves body and
 * headers empty, status 0 and a failure kind. One test uses HttpRequest directly, to show that
 * cookies live as long as the request object.
 */
#include "web/com_fetch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/forward_proxy.h"
#include "support/loopback_server.h"
#include "support/raw_server.h"
#include "web/http_request.h"
#include "web_test_support.h"

namespace quenlit {
namespace {

using test::ForwardProxy;
using test::LoopbackServer;
using test::RawServer;
using Lines = std::vector<std::string>;

class ComFetchTest : public WebTest {};

const std::string kUa = std::string("User-Agent: ") + kIeAgent;

TEST_F(ComFetchTest, HeaderBlocksAndBodies) {
  struct Row {
    const char* name;
    std::string headers;
    Lines expected;  // after Host; "R" stands for the Referer line
  };
  const Row rows[] = {
      {"address alone", "", {"Accept: */*", "R", "Accept-Language: zh-cn", kUa}},
      {"agent in other letter case is replaced by the default",
       "user-agent: X",
       {kUa, "Accept: */*", "R", "Accept-Language: zh-cn"}},
  };
  for (const Row& row : rows) {
    RawServer server(RawServer::Replying(RawServer::Response("200 OK", "", "ok")));
    const std::string address = server.url("/p?q=1");
    // The server's port is known only once it runs, so the table holds "R" and the Referer line is
    // built here from the address just requested. The lines are taken by value, which leaves the
    // table unchanged.
    const auto resolve = [&](Lines lines) {
      for (std::string& line : lines) {
        if (line == "R") line = "Referer: " + address;
      }
      return lines;
    };
    const FetchResult reply = ComFetch(address, {.headers = row.headers});
    EXPECT_EQ(reply.body, "ok") << row.name;
    EXPECT_EQ(reply.status, 200) << row.name;
    // Stops the test here if nothing arrived, because the next line indexes the first request.
    ASSERT_EQ(server.requests().size(), 1u) << row.name;
    const test::RawRequest request = server.requests()[0];
    EXPECT_EQ(request.method, "GET") << row.name;
    EXPECT_EQ(request.target, "/p?q=1") << row.name;
    // Order counts in this comparison: in the second row the agent line comes first, where the
    // caller's block had it, with its value replaced, and the defaults follow.
    EXPECT_EQ(LinesAfterHost(request), resolve(row.expected)) << row.name;
    EXPECT_EQ(request.body, "") << row.name;
  }
}

TEST_F(ComFetchTest, StatusAndHeaders) {
  RawServer server(RawServer::Replying(RawServer::Response(
      "404 Not Found", "set-cookie: b=3; path=/\r\nSet-Cookie: gone=deleted\r\n", "missing")));
  const FetchResult reply = ComFetch(server.url("/"));
  EXPECT_EQ(reply.body, "missing");
  EXPECT_EQ(reply.status, 404);
  // ok() speaks for the transfer, not the status: a 404 that arrived whole is still ok.
  EXPECT_TRUE(reply.ok());
  // The server sent "set-cookie" in lower case and the caller sees "Set-Cookie". The line for the
  // deleted cookie stays in the block, and 7 is the length of "missing".
  EXPECT_EQ(reply.headers,
            "HTTP/1.1 404 Not Found\r\nSet-Cookie: b=3; path=/\r\nSet-Cookie: gone=deleted\r\n"
            "Content-Length: 7\r\n\r\n");
}

TEST_F(ComFetchTest, RedirectsAreReturnedAndARequestObjectKeepsItsCookies) {
  LoopbackServer server;
  server.http().Get("/login", [](const httplib::Request&, httplib::Response& res) {
    res.status = 302;
    res.set_header("Location", "/home");
    res.set_header("Set-Cookie", "session=42; Path=/");
    res.set_content("moved", "text/plain");
  });
  server.http().Get("/home", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("cookie " + req.get_header_value("Cookie"), "text/plain");
  });
  const FetchResult reply = ComFetch(server.url("/login"));
  EXPECT_EQ(reply.body, "moved");
  EXPECT_EQ(reply.status, 302);
  EXPECT_NE(Find(reply.headers, "Location: /home\r\n"), -1) << reply.headers;
  EXPECT_EQ(server.requests().size(), 1u) << "the redirect was followed";
  // The login reply above set session=42, but that cookie ended with its own call, so the handler
  // finds no Cookie header and appends an empty string.
  EXPECT_EQ(ComFetch(server.url("/home")).body, "cookie ") << "a new object starts without cookies";

  // One request object keeps its cookies across requests.
  HttpRequest shared;
  ASSERT_TRUE(shared.Open(server.url("/login")));
  EXPECT_TRUE(shared.Send());
  ASSERT_TRUE(shared.Open(server.url("/home")));
  EXPECT_TRUE(shared.Send());
  // The first response's body was not taken, yet it does not show up here: the second Open() and
  // Send() replace it.
  EXPECT_EQ(shared.TakeResponseBody(), "cookie session=42");
}

TEST_F(ComFetchTest, TimeOutOnAStalledServer) {
  RawServer server([](test::RawConnection& c) {
    // Reading the request first lets the connection and the sending succeed, so that the missing
    // reply is what runs into the deadline.
    if (c.ReadRequest()) c.Stall();
  });
  const auto start = std::chrono::steady_clock::now();
  const FetchResult reply = ComFetch(server.url("/"), {.deadline = std::chrono::seconds(1)});
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(reply.body, "");
  // The lower bound shows that the call waited for its one-second deadline, with 100 ms of slack,
  // and the upper one that no longer built-in limit took its place.
  EXPECT_GE(elapsed, std::chrono::milliseconds(900));
  EXPECT_LT(elapsed, std::chrono::seconds(5));
  EXPECT_EQ(reply.headers, "");
  EXPECT_EQ(reply.status, 0);
  EXPECT_EQ(reply.failure, FetchFailure::kTimeout);
}

TEST_F(ComFetchTest, FailuresAreQuiet) {
  // A certificate set of this server's own, which the client does not trust, so the handshake has
  // to fail with kCertificate.
  test::TestCertificates strangers;
  LoopbackServer untrusted(strangers);
  untrusted.http().Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secure", "text/plain");
  });
  const std::string closed = "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) + "/";
  const struct {
    std::string address;
    FetchFailure failure;
  } rows[] = {
      {closed, FetchFailure::kConnect},
      {untrusted.url("/"), FetchFailure::kCertificate},
      {"no scheme at all", FetchFailure::kBadAddress},
  };
  for (const auto& row : rows) {
    const FetchResult reply = ComFetch(row.address);
    EXPECT_EQ(reply.body, "") << row.address;
    EXPECT_EQ(reply.headers, "") << row.address;
    EXPECT_EQ(reply.status, 0) << row.address;
    EXPECT_EQ(reply.failure, row.failure) << row.address;
    EXPECT_EQ(reply.reason, FailureReason(row.failure)) << row.address;
    // An error code is set even for the address that has no scheme and cannot lead to a
    // connection.
    EXPECT_NE(reply.error, 0) << row.address;
  }
}

TEST_F(ComFetchTest, ProxyCredentialsGoToTheProxyOnly) {
  LoopbackServer plain;
  plain.http().Get("/p", [](const httplib::Request& req, httplib::Response& res) {
    // The origin reports a proxy header through its body, so a leak fails the plain comparison of
    // bodies below.
    res.set_content(req.has_header("Proxy-Authorization") ? "leaked" : "plain", "text/plain");
  });
  LoopbackServer secure(LoopbackServer::kHttps);
  secure.http().Get("/s", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.has_header("Proxy-Authorization") ? "leaked" : "secure", "text/plain");
  });
  const std::string credentials = "Basic dXNlcjpwYXNz";  // user:pass
  ForwardProxy guarded(credentials);
  {
    const ScopedProxyOverride withCredentials("http://user:pass@" + guarded.address());
    EXPECT_EQ(ComFetch(plain.url("/p")).body, "plain");
    EXPECT_EQ(ComFetch(secure.url("/s")).body, "secure");
  }
  const std::vector<test::RawRequest> seen = guarded.requests();
  // Two fetches give two entries: the plain request itself, and for HTTPS just the CONNECT, since
  // what follows in the tunnel is encrypted and the proxy cannot read it.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].header("Proxy-Authorization"), credentials);
  EXPECT_EQ(seen[1].method, "CONNECT");
  EXPECT_EQ(seen[1].header("Proxy-Authorization"), credentials);

  ForwardProxy open;
  {
    const ScopedProxyOverride withoutCredentials(open.address());
    EXPECT_EQ(ComFetch(plain.url("/p")).body, "plain");
  }
  ASSERT_EQ(open.requests().size(), 1u);
  // A proxy address without user and password must not bring back the credentials used in the
  // block above.
  EXPECT_FALSE(open.requests()[0].header("Proxy-Authorization"));
}

}  // namespace
}  // namespace quenlit
