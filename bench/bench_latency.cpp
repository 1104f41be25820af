// Queries as they feel on a real network: the loopback sites behind a relay
// that adds a round-trip time to every connection and chunk (DelayingProxy),
// each page answered after a server think time. Three programs fetch the same
// 1, 2 or 5 pages, each a fresh process timed from start to exit:
//   - the command line (cli_at_loopback pointed at the relay), with the time
//     to its first row and the connections it opened;
//   - libcurl one page after another on one connection (bare_fetch);
//   - libcurl all pages at once, each on its own connection
//     (bare_fetch --parallel), the floor for a query that needs every page.
// The summary gives medians over every repetition and the ratios against the
// parallel fetch with their targets.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "bench/delayed_sites.h"
#include "bench/run_benchmarks.h"
#include "bench/timed_run.h"
#include "support/test_certificates.h"

namespace quenlit {
namespace {

constexpr int kSource = 0;
constexpr int kResultsPerPage = 10;
constexpr std::size_t kPageBytes = 300 * 1000;

struct Path {
  int rttMs, serverMs, pages;
  auto operator<=>(const Path&) const = default;
};

DelayedSites& Sites() {
  static DelayedSites sites;
  return sites;
}

struct Samples {
  std::vector<double> cli, firstRow, inTurn, atOnce, connections;
};
std::map<Path, Samples> gSamples;

void BM_Latency(benchmark::State& state) {
  const Path path{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                  static_cast<int>(state.range(2))};
  DelayedSites& sites = Sites();
  sites.Serve(path.serverMs, kResultsPerPage, kPageBytes);
  DelayingProxy& relay = sites.SiteRelay(path.rttMs);
  const std::string ca = test::TestCertificates::Shared().ca_file();

  std::vector<std::string> cli = {QUENLIT_CLI_AT_LOOPBACK, ca};
  for (int source = 0; source < 5; ++source) cli.push_back(sites.Host(source, path.rttMs));
  cli.insert(cli.end(), {"--source", std::to_string(kSource), "--pages", std::to_string(path.pages),
                         "keyword"});
  std::vector<std::string> urls;
  for (int page = 1; page <= path.pages; ++page) {
    urls.push_back(sites.PageUrl(kSource, page, "keyword", path.rttMs));
  }
  std::vector<std::string> inTurn = {QUENLIT_BARE_FETCH, ca};
  inTurn.insert(inTurn.end(), urls.begin(), urls.end());
  std::vector<std::string> atOnce = {QUENLIT_BARE_FETCH, "--parallel", ca};
  atOnce.insert(atOnce.end(), urls.begin(), urls.end());

  Samples& samples = gSamples[path];
  for (auto _ : state) {
    const int connectionsBefore = relay.connections();
    const TimedRun c = RunTimed(cli);
    const int connections = relay.connections() - connectionsBefore;
    const TimedRun s = RunTimed(inTurn), p = RunTimed(atOnce);
    if (c.status != 0 || c.lines != path.pages * kResultsPerPage) {
      state.SkipWithError("the command line did not list every result");
      break;
    }
    if (s.status != 0 || p.status != 0 || s.firstLine != p.firstLine) {
      state.SkipWithError("a bare fetch did not receive every page");
      break;
    }
    state.SetIterationTime(c.seconds);
    samples.cli.push_back(c.seconds);
    samples.firstRow.push_back(c.firstLineSeconds);
    samples.inTurn.push_back(s.seconds);
    samples.atOnce.push_back(p.seconds);
    samples.connections.push_back(connections);
  }
  state.counters["first_row_ms"] = Median(samples.firstRow) * 1e3;
  state.counters["curl_in_turn_ms"] = Median(samples.inTurn) * 1e3;
  state.counters["curl_at_once_ms"] = Median(samples.atOnce) * 1e3;
  state.counters["connections"] = Median(samples.connections);
}

BENCHMARK(BM_Latency)
    ->Name("latency/cli")
    ->ArgNames({"rtt_ms", "server_ms", "pages"})
    ->Args({50, 100, 1})
    ->Args({50, 100, 2})
    ->Args({50, 100, 5})
    ->Args({200, 300, 1})
    ->Args({200, 300, 2})
    ->Args({200, 300, 5})
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// The ratio the command line should keep against the parallel fetch at
// `path`; 0 where none is set.
double Target(const Path& path) {
  if (path.rttMs == 200 && path.pages == 5) return 1.5;
  if (path.rttMs == 200 && path.pages == 2) return 1.3;
  if (path.rttMs == 50 && path.pages == 5) return 1.4;
  return 0;
}

void PrintSummary(const RunTable&) {
  std::printf(
      "\nQueries through a delaying relay (source %d, %zu kB pages; medians, seconds):\n"
      "  RTT/server ms  pages   cli  first row  curl in turn  curl at once  connections  "
      "cli/at once\n",
      kSource, kPageBytes / 1000);
  for (const auto& [path, s] : gSamples) {
    if (s.cli.empty()) continue;
    const double ratio = Median(s.cli) / Median(s.atOnce), target = Target(path);
    char verdict[48] = "";
    if (target > 0) {
      std::snprintf(verdict, sizeof verdict, " (target <= %.1fx: %s)", target,
                    ratio <= target ? "met" : "NOT met");
    }
    std::printf("  %4d/%-4d      %5d  %5.2f  %9.2f  %12.2f  %12.2f  %11.0f  %10.2fx%s\n",
                path.rttMs, path.serverMs, path.pages, Median(s.cli), Median(s.firstRow),
                Median(s.inTurn), Median(s.atOnce), Median(s.connections), ratio, verdict);
  }
}

}  // namespace
}  // namespace quenlit

int main(int argc, char** argv) {
  return quenlit::RunBenchmarks(argc, argv, quenlit::PrintSummary);
}
