// Warm connections: what the warmer opens, what the first transfer takes, and
// what it must leave alone; connections counted as the servers accept them.
#include "web/connection_warmer.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "support/loopback_server.h"
#include "support/raw_server.h"
#include "support/tcp_listener.h"
#include "web/com_fetch.h"
#include "web/inet_fetch.h"
#include "web/winhttp_fetch.h"
#include "web_test_support.h"

namespace quenlit {
namespace {

using test::LoopbackServer;
using test::RawConnection;
using test::RawServer;

// Waits up to two seconds for `done`.
bool Eventually(const std::function<bool()>& done) {
  // The condition is tested before the clock, so one that already holds succeeds at once;
  // otherwise it is polled about every 5 ms. Polling is needed because the servers work on their
  // own threads and may count a connection a little after the client sees it open.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Settles what a server accepts after `warm`: a warming in flight would still count later.
template <typename Server>
int AcceptedAfter(Server& server, const std::function<void()>& warm) {
  warm();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return server.connection_count();
}

class ConnectionWarmerTest : public WebTest {};

TEST_F(ConnectionWarmerTest, TheFirstTransferAfterWarmingMakesNoNewConnection) {
  // Warm() is told which cookie store the coming transfer uses, so each routine stands beside its
  // own: InetFetch with kProcessJar, the other two with kHandle. A new routine needs a row with
  // the matching store.
  struct Case {
    const char* routine;
    CookieStore cookies;
    std::function<FetchResult(const std::string&)> fetch;
  };
  const Case cases[] = {
      {"ComFetch", CookieStore::kHandle, [](const std::string& a) { return ComFetch(a); }},
      {"InetFetch", CookieStore::kProcessJar, [](const std::string& a) { return InetFetch(a); }},
      {"WinHttpFetch", CookieStore::kHandle, [](const std::string& a) { return WinHttpFetch(a); }},
  };
  for (const Case& c : cases) {
    LoopbackServer server(LoopbackServer::kHttps);
    server.http().Get("/page", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("warm page", "text/html");
    });
    ConnectionWarmer warmer;
    // The warmed path differs from the one fetched later and has no handler: what is warmed
    // belongs to the host and port, not to the path.
    warmer.Warm(server.url("/anything"), c.cookies);
    // Without this wait the fetch could start before the warming is done and open a connection of
    // its own, making the count 2.
    warmer.Wait();
    ASSERT_TRUE(Eventually([&] { return server.connection_count() == 1; })) << c.routine;
    EXPECT_EQ(c.fetch(server.url("/page")).body, "warm page") << c.routine;
    EXPECT_EQ(c.fetch(server.url("/page")).body, "warm page") << c.routine;
    EXPECT_EQ(server.connection_count(), 1) << c.routine << ": the warm connection serves both";
    // The transfer's connection stays pooled: warming again opens nothing.
    EXPECT_EQ(AcceptedAfter(server,
                            [&] {
                              warmer.Warm(server.url("/"), c.cookies);
                              warmer.Wait();
                            }),
              1)
        << c.routine;
  }
}

TEST_F(ConnectionWarmerTest, AWarmedRequestIsByteForByteTheColdOne) {
  const std::string reply = RawServer::Response("200 OK", "", "x");
  // Two servers, so that the cold request cannot leave behind a connection that the warmed one
  // would then use.
  RawServer cold(RawServer::Replying(reply));
  RawServer warm(RawServer::Replying(reply));
  ComFetchOptions options;
  options.headers = "Accept: */*\r\nX-Order: 1";
  ASSERT_TRUE(ComFetch(cold.url("/p?q=1"), options).body == "x");
  ConnectionWarmer warmer;
  warmer.Warm(warm.url("/"), CookieStore::kHandle);
  warmer.Wait();
  ASSERT_TRUE(ComFetch(warm.url("/p?q=1"), options).body == "x");
  // Proves that the request went out on the warmed connection; with a count of 2 the comparison
  // below would set one cold request against another.
  ASSERT_EQ(warm.connection_count(), 1);
  // The servers' ports differ, in Host and Referer alike.
  const auto asSent = [](const RawServer& server) {
    const test::RawRequest request = server.requests().at(0);
    std::string text = request.method + " " + request.target + "\r\n";
    for (const std::string& line : request.lines) text += line + "\r\n";
    const std::string port = std::to_string(server.port());
    for (std::size_t at = text.find(port); at != std::string::npos; at = text.find(port, at))
      text.replace(at, port.size(), "PORT");
    return text;
  };
  EXPECT_EQ(asSent(warm), asSent(cold));
}

TEST_F(ConnectionWarmerTest, AWarmSocketTheServerClosedGivesWayToAFreshOne) {
  std::atomic<int> connections{0};
  RawServer server([&](RawConnection& c) {
    if (++connections == 1) return;  // closes the warm one unused
    while (c.ReadRequest()) c.Write(RawServer::Response("200 OK", "", "fresh"));
  });
  ConnectionWarmer warmer;
  warmer.Warm(server.url("/"), CookieStore::kHandle);
  warmer.Wait();
  ASSERT_TRUE(Eventually([&] { return connections == 1; }));
  // The accept has been counted, but the close comes after it; fetching too early would test a
  // socket that still looks open.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // its close reaches us
  const FetchResult result = ComFetch(server.url("/x"));
  EXPECT_EQ(result.failure, FetchFailure::kNone) << result.reason;
  EXPECT_EQ(result.body, "fresh");
  // One is the dead warm connection and one the fresh one. The caller notices nothing of the
  // change: the failure is kNone.
  EXPECT_EQ(server.connection_count(), 2);
}

TEST_F(ConnectionWarmerTest, AWarmSocketClosedOnTheFirstHandshakeBytesGivesWayToAFreshOne) {
  LoopbackServer site(LoopbackServer::kHttps);
  site.http().Get("/page", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("fresh", "text/html");
  });
  // Open when the transfer takes it, closed by the time its handshake arrives.
  std::atomic<int> connections{0};
  // A plain TCP relay in front of the HTTPS site. It drops its first client and passes later ones
  // through, so the TLS session of the second is with the site itself.
  test::TcpListener front([&](int client) {
    if (++connections == 1) {
      char byte = 0;
      // Blocks until the client's first byte, so the socket is still open when ComFetch takes it
      // and breaks during the handshake. In the test before, it was closed before the transfer
      // began.
      recv(client, &byte, 1, 0);
      return;
    }
    sockaddr_in inner{};
    inner.sin_family = AF_INET;
    inner.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    inner.sin_port = htons(static_cast<std::uint16_t>(site.port()));
    const int upstream = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(upstream, reinterpret_cast<sockaddr*>(&inner), sizeof inner) == 0)
      test::Pump(client, upstream);
    close(upstream);
  });
  // The address carries the relay's port, not the site's, so that warming and fetch both pass
  // through the relay.
  const std::string base = "https://127.0.0.1:" + std::to_string(front.port());
  ConnectionWarmer warmer;
  warmer.Warm(base + "/", CookieStore::kHandle);
  warmer.Wait();
  ASSERT_TRUE(Eventually([&] { return connections == 1; }));
  const FetchResult result = ComFetch(base + "/page");
  EXPECT_EQ(result.failure, FetchFailure::kNone) << result.reason;
  EXPECT_EQ(result.body, "fresh");
  EXPECT_EQ(connections, 2);
}

TEST_F(ConnectionWarmerTest, AWarmSocketServesOnlyItsOwnHostAndPort) {
  const std::string reply = RawServer::Response("200 OK", "", "x");
  RawServer warmed(RawServer::Replying(reply));
  RawServer other(RawServer::Replying(reply));
  ConnectionWarmer warmer;
  warmer.Warm(warmed.url("/"), CookieStore::kHandle);
  warmer.Wait();
  ASSERT_TRUE(Eventually([&] { return warmed.connection_count() == 1; }));
  EXPECT_EQ(ComFetch(other.url("/x")).body, "x");
  // The host is the same and just the port differs, which is enough to need a new connection.
  EXPECT_EQ(other.connection_count(), 1);
  // The same address under another name is another host.
  const std::string byName = "http://localhost:" + std::to_string(warmed.port()) + "/x";
  EXPECT_EQ(ComFetch(byName).body, "x");
  EXPECT_EQ(warmed.connection_count(), 2);
  EXPECT_EQ(warmed.requests().size(), 1u) << "the warm socket is still unused";
}

TEST_F(ConnectionWarmerTest, NothingIsOpenedThroughAProxyOrForAnUnusableAddress) {
  RawServer server(RawServer::Replying(RawServer::Response("200 OK", "", "x")));
  ConnectionWarmer warmer;
  {
    // Were the proxy ignored, the warming would reach the server directly and raise the count
    // checked at the end.
    const ScopedProxyOverride proxy("http://127.0.0.1:1");
    warmer.Warm(server.url("/"), CookieStore::kHandle);
  }
  for (const char* address : {"", "ftp://127.0.0.1/", "http://", "not an address"}) {
    warmer.Warm(address, CookieStore::kHandle);
  }
  // The Warm() calls come earlier, so here Wait() just lets them finish before the count is read.
  EXPECT_EQ(AcceptedAfter(server, [&] { warmer.Wait(); }), 0);
}

TEST_F(ConnectionWarmerTest, TheWarmerClosesWhatNoTransferTookWhenItEnds) {
  // Declared before the server so that it is destroyed after it: the handler writes to it from the
  // server's side.
  std::atomic<bool> closedByClient{false};
  RawServer server([&](RawConnection& c) {
    // ReadRequest() blocks while the warm socket is idle and gives false once the client closes it
    // without sending a request.
    if (!c.ReadRequest()) closedByClient = true;
  });
  {
    ConnectionWarmer warmer;
    warmer.Warm(server.url("/"), CookieStore::kHandle);
    warmer.Wait();
    ASSERT_TRUE(Eventually([&] { return server.connection_count() == 1; }));
    // The flag must still be false here, or the check after the block would not show that ending
    // the warmer closed the socket.
    EXPECT_FALSE(closedByClient);
  }
  EXPECT_TRUE(Eventually([&] { return closedByClient.load(); }));
}

TEST_F(ConnectionWarmerTest, EndingTheWarmerStopsAWarmingUnderWay) {
  // A listener whose one-place queue is taken drops further handshakes, so the
  // warming's connection hangs until it is told to end.
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  // bind() was given port 0, so the system chose one; it is read back into the same structure,
  // which the filler and the warmed address then use.
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  // Non-blocking, so connect() returns at once; the short sleep after it gives the handshake time
  // to take the queue's one place.
  const int filler = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  connect(filler, reinterpret_cast<sockaddr*>(&address), length);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));

  // Held in an optional so that reset() runs the destructor at a chosen moment, which can then be
  // timed.
  std::optional<ConnectionWarmer> warmer(std::in_place);
  warmer->Warm("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/",
               CookieStore::kHandle);
  // Gives the warming time to get into its connect; ended sooner, it might have nothing under way
  // to stop.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto start = std::chrono::steady_clock::now();
  warmer.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  // The filler stays open until the time is taken, since it is what keeps the queue full.
  close(filler);
  close(listener);
}

}  // namespace
}  // namespace quenlit
