// Cold, whole-process figures: one five-page query as a user runs it from a
// shell, each run a fresh process with nothing warm but the system's file
// cache. Three programs fetch the same five pages from a loopback HTTPS server
// run by this process and are timed from start to exit, with their peak
// resident memory:
//   - the command line (cli_at_loopback: quenlit-cli's code pointed at the
//     loopback sites), its table written to a pipe;
//   - a bare libcurl fetch on one connection that throws the bodies away
//     (bare_fetch), the floor;
//   - the peer a user would otherwise write (peer_extract.py --fetch, the
//     interpreter itself started, not a shim in PATH), which prints the same
//     rows.
// The three run in turn inside each iteration; the ratios at the end are
// medians of the per-iteration ratios, over every repetition.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/peer_rules.h"
#include "bench/run_benchmarks.h"
#include "bench/timed_run.h"
#include "robustness/hostile_sites.h"
#include "support/test_certificates.h"

namespace quenlit {
namespace {

constexpr int kPages = 5;
constexpr int kResultsPerPage = 10;

struct Shape {
  int source;
  std::size_t pageBytes;
  bool operator<(const Shape& other) const {
    return std::pair(source, pageBytes) < std::pair(other.source, other.pageBytes);
  }
};

// The sites and the peer's rules, for the whole program.
class Setup {
 public:
  Setup()
      : folder_(std::filesystem::temp_directory_path() /
                ("quenlit-oneshot-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "sources.json") << PeerRulesJson({});
  }
  ~Setup() { std::filesystem::remove_all(folder_); }
  static Setup& Get() {
    static Setup setup;
    return setup;
  }

  // Serves `shape`'s five pages from now on, made once; returns their bytes.
  std::size_t Serve(const Shape& shape) {
    auto pages = std::make_shared<std::vector<std::string>>();
    std::size_t bytes = 0;
    for (int page = 1; page <= kPages; ++page) {
      pages->push_back(sites_.Page(shape.source, page, kResultsPerPage, shape.pageBytes));
      bytes += pages->back().size();
    }
    sites_.Answer(
        [pages](const test::HostileSites::PageRequest& request, httplib::Response& response) {
          const std::size_t page = std::clamp<std::size_t>(request.page, 1, pages->size());
          response.set_content((*pages)[page - 1], "text/html");
        });
    return bytes;
  }
  std::vector<std::string> Urls(int source) const {
    std::vector<std::string> urls;
    for (int page = 1; page <= kPages; ++page) {
      urls.push_back("https://" + sites_.Host(source) + "/search?word=keyword" +
                     (page > 1 ? "&pn=" + std::to_string((page - 1) * 10) : ""));
    }
    return urls;
  }
  std::vector<std::string> Hosts() const {
    std::vector<std::string> hosts;
    for (int source = 0; source < 5; ++source) hosts.push_back(sites_.Host(source));
    return hosts;
  }
  std::string Folder() const { return folder_.string(); }

 private:
  test::HostileSites sites_;
  std::filesystem::path folder_;
};

// Runs `argv` to its end through peak_rss_run.
TimedRun Run(const std::vector<std::string>& argv) {
  std::vector<std::string> measured = {QUENLIT_PEAK_RSS_RUN};
  measured.insert(measured.end(), argv.begin(), argv.end());
  return RunTimed(measured);
}

// Every iteration's figures, by shape, over all repetitions.
struct Samples {
  std::vector<double> cli, bare, peer, vsBare, vsPeer;
  long cliPeak = 0, barePeak = 0, peerPeak = 0;
};
std::map<Shape, Samples> gSamples;

void BM_OneShot(benchmark::State& state) {
  const Shape shape{static_cast<int>(state.range(0)),
                    static_cast<std::size_t>(state.range(1)) * 1000};
  Setup& setup = Setup::Get();
  const std::string bodyBytes = std::to_string(setup.Serve(shape));
  const std::string ca = test::TestCertificates::Shared().ca_file();
  const std::string source = std::to_string(shape.source);
  const std::vector<std::string> urls = setup.Urls(shape.source);

  std::vector<std::string> cli = {QUENLIT_CLI_AT_LOOPBACK, ca};
  for (const std::string& host : setup.Hosts()) cli.push_back(host);
  cli.insert(cli.end(), {"--source", source, "--pages", std::to_string(kPages), "keyword"});
  std::vector<std::string> bare = {QUENLIT_BARE_FETCH, ca};
  bare.insert(bare.end(), urls.begin(), urls.end());
  std::vector<std::string> peer = {PythonInterpreter(), "-B",  QUENLIT_PEER_SCRIPT, "--fetch", ca,
                                   setup.Folder(),      source};
  peer.insert(peer.end(), urls.begin(), urls.end());

  constexpr long kRows = kPages * kResultsPerPage;
  Samples& samples = gSamples[shape];
  for (auto _ : state) {
    const TimedRun c = Run(cli), b = Run(bare), p = Run(peer);
    if (c.status != 0 || c.lines != kRows) {
      state.SkipWithError("the command line did not list every result");
      break;
    }
    if (b.status != 0 || b.firstLine != bodyBytes) {
      state.SkipWithError("the bare fetch did not receive every page");
      break;
    }
    if (p.status != 0 || p.lines != kRows) {
      state.SkipWithError("the peer did not list every result");
      break;
    }
    state.SetIterationTime(c.seconds);
    samples.cli.push_back(c.seconds);
    samples.bare.push_back(b.seconds);
    samples.peer.push_back(p.seconds);
    samples.vsBare.push_back(c.seconds / b.seconds);
    samples.vsPeer.push_back(c.seconds / p.seconds);
    samples.cliPeak = std::max(samples.cliPeak, c.peakBytes);
    samples.barePeak = std::max(samples.barePeak, b.peakBytes);
    samples.peerPeak = std::max(samples.peerPeak, p.peakBytes);
  }
  state.counters["bare_ms"] = Median(samples.bare) * 1e3;
  state.counters["python_ms"] = Median(samples.peer) * 1e3;
  state.counters["cli_peak_MiB"] = static_cast<double>(samples.cliPeak) / (1 << 20);
}

constexpr long kSmallPageKB = 300, kLargePageKB = 4000;

BENCHMARK(BM_OneShot)
    ->Name("oneshot/cli_five_pages")
    ->ArgNames({"source", "page_kB"})
    ->ArgsProduct({{0, 1}, {kSmallPageKB, kLargePageKB}})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void PrintSummary(const RunTable&) {
  std::printf(
      "\nOne-shot five-page queries over loopback HTTPS, each a fresh process (medians of "
      "per-run ratios):\n");
  for (const auto& [shape, s] : gSamples) {
    if (s.cli.empty()) continue;
    const bool large = shape.pageBytes >= kLargePageKB * 1000;
    const double pageMB = static_cast<double>(kPages * shape.pageBytes) / 1e6;
    const double budgetMiB = 1.5 * pageMB + 20;
    const double cliPeakMiB = static_cast<double>(s.cliPeak) / (1 << 20);
    const double vsBare = Median(s.vsBare), vsPeer = Median(s.vsPeer);
    const double bareTarget = large ? 1.5 : 1.1;
    char memory[64] = "no target";
    if (large) {
      std::snprintf(memory, sizeof memory, "target <= %.1f: %s", budgetMiB,
                    cliPeakMiB <= budgetMiB ? "met" : "NOT met");
    }
    std::printf(
        "  source %d, 5 x %4zu kB: cli %7.1f ms, bare fetch %7.1f ms, python %7.1f ms; "
        "cli/bare %.2fx (target <= %.1fx: %s), cli/python %.2fx (target <= 0.5x: %s); "
        "peak MiB: cli %.1f (%s), bare %.1f, python %.1f\n",
        shape.source, shape.pageBytes / 1000, Median(s.cli) * 1e3, Median(s.bare) * 1e3,
        Median(s.peer) * 1e3, vsBare, bareTarget, vsBare <= bareTarget ? "met" : "NOT met", vsPeer,
        vsPeer <= 0.5 ? "met" : "NOT met", cliPeakMiB, memory,
        static_cast<double>(s.barePeak) / (1 << 20), static_cast<double>(s.peerPeak) / (1 << 20));
  }
}

}  // namespace
}  // namespace quenlit

int main(int argc, char** argv) {
  return quenlit::RunBenchmarks(argc, argv, quenlit::PrintSummary);
}
