// Page fetches as a query makes them: five sequential 500 kB GETs to one host
// over loopback HTTPS, which share one connection and one TLS handshake.
// Reported in requests per second; the server is a loopback test server (its
// relay thread copies every byte once more, so the figures are a lower bound).
// Then the cookies of a query: one response setting many cookies taken into
// the query's jar and the next request's Cookie line made.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/run_benchmarks.h"
#include "query/query_cookies.h"
#include "support/loopback_server.h"
#include "web/com_fetch.h"
#include "web/inet_fetch.h"

namespace quenlit {
namespace {

constexpr std::size_t kPageSize = 500 * 1000;
constexpr int kPagesPerQuery = 5;

test::LoopbackServer& Server() {
  static test::LoopbackServer* server = [] {
    auto* s = new test::LoopbackServer(test::LoopbackServer::kHttps);
    s->http().Get("/page", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(kPageSize, 'p'), "text/html");
    });
    return s;
  }();
  return *server;
}

template <Bytes (*Fetch)(const Text&)>
void FivePagesOverHttps(benchmark::State& state) {
  const std::string address = Server().url("/page");
  const int connectionsBefore = Server().connection_count();
  for (auto _ : state) {
    for (int page = 0; page < kPagesPerQuery; ++page) {
      Bytes body = Fetch(address);
      if (body.size() != kPageSize) state.SkipWithError("short page");
      benchmark::DoNotOptimize(body);
    }
  }
  state.counters["requests/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * kPagesPerQuery), benchmark::Counter::kIsRate);
  state.counters["new_connections"] = Server().connection_count() - connectionsBefore;
  state.SetBytesProcessed(state.iterations() * kPagesPerQuery * static_cast<int64_t>(kPageSize));
}

Bytes InetFetchPage(const Text& address) {
  return InetFetch(address).body;
}
Bytes ComFetchPage(const Text& address) {
  return ComFetch(address).body;
}

BENCHMARK(FivePagesOverHttps<InetFetchPage>)->Name("InetFetch/5x500kB/https")->UseRealTime();
BENCHMARK(FivePagesOverHttps<ComFetchPage>)->Name("ComFetch/5x500kB/https")->UseRealTime();

// A hostile page's cookies: `count` Set-Cookie lines of distinct names.
void BM_QueryCookies(benchmark::State& state) {
  std::string block = "HTTP/1.1 200 OK\r\n";
  for (long i = 0; i < state.range(0); ++i) {
    block += "Set-Cookie: cookie" + std::to_string(i) + "=value; path=/\r\n";
  }
  block += "\r\n";
  constexpr std::string_view kAddress = "https://zhidao.baidu.com/search?word=x";
  for (auto _ : state) {
    QueryCookies cookies;
    cookies.Take(kAddress, block);
    benchmark::DoNotOptimize(cookies.HeaderLine(kAddress));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_QueryCookies)->Name("QueryCookies/merge")->Arg(50)->Arg(1600)->Arg(15000);

}  // namespace
}  // namespace quenlit

int main(int argc, char** argv) {
  return quenlit::RunBenchmarks(argc, argv);
}
