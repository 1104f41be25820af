// The window on the offscreen platform, measured in a process of its own (this
// program started again in its window role) against a loopback HTTPS server
// that this process runs for it: the time from starting the process to the
// window shown; the peak resident memory after a five-page query; the time
// from the click on "查询" to "状态：完成", cold (the first query of a fresh
// process) and warm (later queries in the same process); and the longest the
// interface thread went without turning its event loop, during the queries
// and while typing a keyword with suggestions on; and a query of five pages of
// 5,000 results each.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "bench/loopback_sites.h"
#include "bench/run_benchmarks.h"
#include "bench/window_run.h"
#include "robustness/hostile_sites.h"
#include "support/test_certificates.h"
#include "text/encoding.h"
#include "ui/main_window.h"

namespace quenlit {
namespace {

constexpr const char* kChildRole = "--window-role";
constexpr int kQuerySource = 0;
constexpr int kWarmClicks = 10;
constexpr double kFrameMs = 16;

long PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6)) * 1024;
  }
  return 0;
}

// The window role: argv = program, role, "start", "query" or "clicks", then
// the CA file and the five sites' hosts. Prints "shown <monotonic ns>"; after
// one query "peak <bytes> <rows> <click to done ns>"; for "clicks", "click <ns>" for each of
// 1 + kWarmClicks queries, then "stall" with the longest gaps (ns): warm
// queries (wall, busy), typing (wall, busy), the first query (wall).
int WindowRole(int argc, char** argv) {
  if (argc != 9) return 2;
  const std::string mode = argv[2];
  const SiteHosts hosts = LoopbackSites(argv[3], argv + 4);

  QApplication app(argc, argv);
  MainWindow window(hosts);
  window.SetClosePrompt([](QWidget&) { return true; });
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 3;
  std::printf("shown %lld\n", MonotonicNanoseconds());
  std::fflush(stdout);
  if (mode == "start") return 0;

  const WindowControls& c = window.Widgets();
  c.sourceCombo->setCurrentIndex(kQuerySource);
  emit c.sourceCombo->activated(kQuerySource);
  c.pageRadios[3]->click();  // five pages
  c.keywordBox->setText(QStringLiteral("keyword"));
  QLabel* statePane = StatePane(c);
  if (statePane == nullptr) return 4;
  // The pane is emptied before each click, so that the previous query's
  // "状态：完成" is not taken for this one's.
  const auto click = [&] {
    statePane->clear();
    c.queryButton->click();
  };
  const auto finished = [&] {
    return statePane->text() == QStringLiteral("状态：完成") && !window.Query().Running();
  };
  // The first query of a process also loads fonts and lays the list out
  // for the first time: its stall is told apart from the warm ones.
  Gap queryGap, firstQueryGap;
  const int clicks = mode == "clicks" ? 1 + kWarmClicks : 1;
  for (int i = 0; i < clicks; ++i) {
    const long long ns = RunUntil(click, finished, i == 0 ? &firstQueryGap : &queryGap);
    if (mode == "clicks") std::printf("click %lld\n", ns);
    if (mode == "query") {
      std::printf("peak %ld %d %lld\n", PeakResidentBytes(), c.resultList->topLevelItemCount(), ns);
    }
  }
  if (mode == "query") return 0;

  // A keyword typed a key at a time, a little faster than the suggestions'
  // delay, then time for the last request to end. The keys come from a timer
  // of their own: the handlers they run may turn the loop themselves.
  Gap typingGap;
  KeyTypist typist(*c.keywordBox, QStringLiteral("keyword suggestions"), 80);
  c.keywordBox->clear();
  c.keywordBox->setFocus();
  RunUntil(
      [&] { typist.Start(); },
      [&] { return typist.Done() && MonotonicNanoseconds() - typist.lastKeyAt() >= 2'000'000'000; },
      &typingGap);
  std::printf("stall %lld %lld %lld %lld %lld\n", queryGap.wall, queryGap.busy, typingGap.wall,
              typingGap.busy, firstQueryGap.wall);
  return 0;
}

// The pages the window's query fetches, served from this process.
test::HostileSites& Sites() {
  static test::HostileSites* sites = new test::HostileSites();
  return *sites;
}

std::vector<std::string> WindowRoleArguments(const std::string& mode) {
  std::vector<std::string> args = {SelfPath(), kChildRole, mode,
                                   test::TestCertificates::Shared().ca_file()};
  for (int source = 0; source < 5; ++source) args.push_back(Sites().Host(source));
  return args;
}

const std::vector<std::string> kOffscreen = {"QT_QPA_PLATFORM=offscreen"};

void BM_StartToShown(benchmark::State& state) {
  const std::vector<std::string> args = WindowRoleArguments("start");
  for (auto _ : state) {
    const long long started = MonotonicNanoseconds();
    ChildProcess child(args, kOffscreen);
    long long shown = 0;
    const auto line = child.ReadLine();
    if (!line || std::sscanf(line->c_str(), "shown %lld", &shown) != 1 || child.Wait() != 0) {
      state.SkipWithError("the window did not show");
      break;
    }
    state.SetIterationTime(static_cast<double>(shown - started) * 1e-9);
  }
}
BENCHMARK(BM_StartToShown)
    ->Name("window/start_to_shown")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void BM_PeakAfterQuery(benchmark::State& state) {
  const std::vector<std::string> args = WindowRoleArguments("query");
  long peak = 0;
  int rows = 0;
  long long clickToDone = -1;
  for (auto _ : state) {
    ChildProcess child(args, kOffscreen);
    const auto shown = child.ReadLine();
    const auto line = child.ReadLine();
    if (!shown || !line ||
        std::sscanf(line->c_str(), "peak %ld %d %lld", &peak, &rows, &clickToDone) != 3 ||
        clickToDone < 0 || child.Wait() != 0) {
      state.SkipWithError("the query in the window did not end");
      break;
    }
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["rows"] = rows;
  // The last run's: the query is the process's first, its connections cold.
  state.counters["click_to_done_ms"] = static_cast<double>(clickToDone) / 1e6;
}
// Five pages of 5,000 results each: the window lists the first 1,000. The
// time from the click to "状态：完成", each query in a fresh process.
void BM_ListCappedPages(benchmark::State& state) {
  Sites().AnswerResults(5000, 5000 * 400);
  const std::vector<std::string> args = WindowRoleArguments("query");
  for (auto _ : state) {
    ChildProcess child(args, kOffscreen);
    const auto shown = child.ReadLine();
    const auto line = child.ReadLine();
    long peak = 0;
    int rows = 0;
    long long clickToDone = -1;
    if (!shown || !line ||
        std::sscanf(line->c_str(), "peak %ld %d %lld", &peak, &rows, &clickToDone) != 3 ||
        clickToDone < 0 || rows != 1000 || child.Wait() != 0) {
      state.SkipWithError("the window did not list the first 1,000 results");
      break;
    }
    state.SetIterationTime(static_cast<double>(clickToDone) * 1e-9);
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  }
  Sites().AnswerResults();
}
BENCHMARK(BM_ListCappedPages)
    ->Name("window/click_to_done_five_pages_of_5000_results")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PeakAfterQuery)
    ->Name("window/peak_memory_after_five_page_query")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The longest stall seen and the interface thread's own part of it, in milliseconds.
struct Stall {
  double wall = 0, busy = 0;
  void Take(double w, double b) {
    if (w > wall) *this = {w, b};
  }
};

// Every process's figures, over all repetitions, in milliseconds.
struct ClickSamples {
  std::vector<double> cold, warm;
  Stall query, typing;
  double firstQueryStall = 0;
} gClicks;

// Each iteration a fresh process: its first query is the cold figure, the
// median of its later ones the iteration's (warm) time.
void BM_ClickToDone(benchmark::State& state) {
  const std::vector<std::string> args = WindowRoleArguments("clicks");
  for (auto _ : state) {
    ChildProcess child(args, kOffscreen);
    std::vector<double> clicks;
    long long stalls[5] = {-1, -1, -1, -1, -1};
    child.ReadLine();  // shown
    while (const auto line = child.ReadLine()) {
      long long a = 0;
      if (std::sscanf(line->c_str(), "click %lld", &a) == 1) clicks.push_back(a * 1e-6);
      std::sscanf(line->c_str(), "stall %lld %lld %lld %lld %lld", &stalls[0], &stalls[1],
                  &stalls[2], &stalls[3], &stalls[4]);
    }
    if (clicks.size() != 1 + kWarmClicks || stalls[4] < 0 || child.Wait() != 0) {
      state.SkipWithError("the queries in the window did not end");
      break;
    }
    gClicks.cold.push_back(clicks.front());
    const std::vector<double> warm(clicks.begin() + 1, clicks.end());
    gClicks.warm.insert(gClicks.warm.end(), warm.begin(), warm.end());
    gClicks.query.Take(stalls[0] * 1e-6, stalls[1] * 1e-6);
    gClicks.typing.Take(stalls[2] * 1e-6, stalls[3] * 1e-6);
    gClicks.firstQueryStall = std::max(gClicks.firstQueryStall, stalls[4] * 1e-6);
    state.SetIterationTime(Median(warm) * 1e-3);
  }
  state.counters["cold_ms"] = Median(gClicks.cold);
  state.counters["stall_query_ms"] = gClicks.query.wall;
  state.counters["stall_typing_ms"] = gClicks.typing.wall;
}
BENCHMARK(BM_ClickToDone)
    ->Name("window/click_to_done_warm")
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

void PrintSummary(const RunTable&) {
  if (gClicks.warm.empty()) return;
  const double warm = Median(gClicks.warm);
  std::printf(
      "\nWindow, five pages of source %d over loopback HTTPS, click to \"状态：完成\":\n"
      "  warm %.1f ms (median of %zu queries after a process's first; target <= 150 ms: %s)\n"
      "  cold %.1f ms (median of %zu first queries of a fresh process)\n"
      "  longest the interface thread did not turn its loop: %.1f ms during warm queries (%.1f ms "
      "of it running), %.1f ms while typing with suggestions (%.1f ms running) (target <= %.0f "
      "ms: %s); %.1f ms during a fresh process's first query (no target)\n",
      kQuerySource, warm, gClicks.warm.size(), warm <= 150 ? "met" : "NOT met",
      Median(gClicks.cold), gClicks.cold.size(), gClicks.query.wall, gClicks.query.busy,
      gClicks.typing.wall, gClicks.typing.busy, kFrameMs,
      std::max(gClicks.query.wall, gClicks.typing.wall) <= kFrameMs ? "met" : "NOT met",
      gClicks.firstQueryStall);
}

}  // namespace
}  // namespace quenlit

int main(int argc, char** argv) {
  return quenlit::RunBenchmarksOrRole(argc, argv, quenlit::kChildRole, quenlit::WindowRole,
                                      quenlit::PrintSummary);
}
