// The first request after the window opened and the user started typing:
// cold (name lookup, TCP and TLS handshakes on its path) beside warmed (the
// connection opened while the user typed; only TLS left). The server sits
// behind a relay that adds a round-trip time to every connection and chunk
// (DelayingProxy) and answers after a think time. Each iteration gets a relay
// of its own, so that no pooled connection serves it; the time counted is the
// request's alone, after a pause as long as typing a keyword takes. The
// counter "connections" is what the timed request opened: 0 when it took the
// warm one.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "bench/delaying_proxy.h"
#include "bench/run_benchmarks.h"
#include "support/loopback_server.h"
#include "web/com_fetch.h"
#include "web/connection_warmer.h"
#include "web/winhttp_fetch.h"

namespace quenlit {
namespace {

constexpr std::chrono::milliseconds kRtt{200};
constexpr std::chrono::milliseconds kServerTime{300};
constexpr std::chrono::milliseconds kTyping{600};

test::LoopbackServer& Server() {
  static test::LoopbackServer* server = [] {
    auto* s = new test::LoopbackServer(test::LoopbackServer::kHttps);
    s->http().Get("/page", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(kServerTime);
      res.set_content(std::string(2000, 'p'), "text/html");
    });
    return s;
  }();
  return *server;
}

// state.range(0): 1 warms first; state.range(1): 0 a page request, 1 a suggestion request.
void FirstRequest(benchmark::State& state) {
  const bool warm = state.range(0) != 0;
  double opened = 0;
  for (auto _ : state) {
    DelayingProxy relay(Server().port(), kRtt);
    const std::string address = "https://127.0.0.1:" + std::to_string(relay.port()) + "/page";
    ConnectionWarmer warmer;
    if (warm) warmer.Warm(address, CookieStore::kHandle);
    std::this_thread::sleep_for(kTyping);
    const int before = relay.connections();
    const auto start = std::chrono::steady_clock::now();
    const FetchResult result = state.range(1) == 0 ? ComFetch(address) : WinHttpFetch(address);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (result.body.size() != 2000) state.SkipWithError("the request failed");
    state.SetIterationTime(took.count());
    opened += relay.connections() - before;
  }
  state.counters["connections"] = benchmark::Counter(opened, benchmark::Counter::kAvgIterations);
}
BENCHMARK(FirstRequest)
    ->ArgNames({"warm", "suggestion"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quenlit

int main(int argc, char** argv) {
  return quenlit::RunBenchmarks(argc, argv);
}
