// Both request routines can write a body straight into a caller's buffer,
// after what it holds: only the final response's body lands there, as the
// routine would have returned it.

#include <gtest/gtest.h>

#include <string>

#include "support/loopback_server.h"
#include "support/raw_server.h"
#include "text/page_buffer.h"
#include "web/com_fetch.h"
#include "web/inet_fetch.h"
#include "web_test_support.h"

namespace quenlit {
namespace {

using test::LoopbackServer;
using test::RawConnection;
using test::RawServer;

class BodySinkTest : public WebTest {};

constexpr std::string_view kBefore = "earlier page|";

FetchResult Fetch(bool inet, const std::string& address, PageBuffer& sink) {
  if (inet) return InetFetch(address, {.bodySink = &sink});
  return ComFetch(address, {.bodySink = &sink});
}

TEST_F(BodySinkTest, TheBodyFollowsWhatTheBufferHeld) {
  LoopbackServer server;
  server.http().Get("/from", [](const httplib::Request&, httplib::Response& res) {
    res.status = 302;
    res.set_header("Location", "/to");
    res.set_content("moved", "text/plain");
  });
  server.http().Get("/none", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("no such page", "text/html");
  });
  server.http().Get("/to", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(300 * 1000, 'b') + "end", "text/html");
  });
  const std::string arrived = std::string(300 * 1000, 'b') + "end";
  const struct {
    const char* path;
    std::string body;
  } rows[] = {
      {"/to", arrived},
      {"/from", "moved"},         // a redirect's own body: it is not followed
      {"/none", "no such page"},  // an error status still gives its page
  };
  for (const bool inet : {true, false}) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(inet ? "inet " : "com ") + row.path);
      PageBuffer sink;
      sink.Append(kBefore);
      const FetchResult reply = Fetch(inet, server.url(row.path), sink);
      EXPECT_TRUE(reply.ok());
      EXPECT_EQ(reply.body, "");
      EXPECT_TRUE(sink.view() == std::string(kBefore) + row.body) << sink.view().substr(0, 40);
    }
  }
}

// A body broken off: each routine leaves in the buffer what it would have
// returned (what arrived, or nothing), and what was there before stays.
TEST_F(BodySinkTest, ABrokenBodyLeavesWhatTheRoutineWouldReturn) {
  RawServer server([](RawConnection& connection) {
    if (connection.ReadRequest()) {
      connection.Write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npart");
      connection.Reset();
    }
  });
  for (const bool inet : {true, false}) {
    SCOPED_TRACE(inet ? "inet" : "com");
    PageBuffer sink;
    sink.Append(kBefore);
    const FetchResult reply = Fetch(inet, server.url("/"), sink);
    EXPECT_FALSE(reply.ok());
    EXPECT_EQ(sink.view(), inet ? std::string(kBefore) + "part" : std::string(kBefore));
  }
}

}  // namespace
}  // namespace quenlit
