// The window's queries as they feel on a real network: the loopback sites and
// the suggestion service behind relays that add a round-trip time
// (DelayedSites), each page answered after a server think time. Each
// iteration starts this program again in its window role, a fresh process
// with the real window on the offscreen platform: the keyword is typed into
// the focused box a key at a time (so suggestions are asked for as a user
// causes them), then "查询" is clicked at once or after a pause of a second.
// Measured from the click: the first row listed and "状态：完成"; beside them
// libcurl fetching the first page alone and all pages at once, each a fresh
// process. The relays' accept times give the connections opened while typing,
// during the query, and between the last key and the suggestions shown, so
// that connections opened ahead of need show in the figures.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/child_process.h"
#include "bench/delayed_sites.h"
#include "bench/loopback_sites.h"
#include "bench/run_benchmarks.h"
#include "bench/timed_run.h"
#include "bench/window_run.h"
#include "support/test_certificates.h"
#include "ui/main_window.h"

namespace quenlit {
namespace {

constexpr const char* kChildRole = "--latency-window-role";
constexpr int kSource = 0;
constexpr int kResultsPerPage = 10;
constexpr std::size_t kPageBytes = 300 * 1000;
constexpr const char* kKeyword = "keyword";
// A little faster than the suggestions' pause: one request, after the last key.
constexpr int kKeyIntervalMs = 80;
constexpr long long kQueryLimitNs = 60'000'000'000;

// The monotonic readings (ns) the window role reports, 0 for what it did not
// see: the box focused, the first and last key, the suggestions shown (before
// the click), the click, the first row and "状态：完成".
struct Moments {
  long long focus = 0, firstKey = 0, lastKey = 0, suggestions = 0, click = 0, firstRow = 0,
            done = 0;
  int rows = 0;
};

// The window role: argv = program, role, pages, pause (ms), the CA file, the
// five sites' hosts, the suggestion host. Prints "moments" and the Moments'
// fields in order.
int WindowRole(int argc, char** argv) {
  if (argc != 11) return 2;
  const int pages = std::atoi(argv[2]);
  const long long pauseNs = std::atoll(argv[3]) * 1'000'000;
  SiteHosts hosts = LoopbackSites(argv[4], argv + 5);
  hosts.SuggestHost = argv[10];

  QApplication app(argc, argv);
  MainWindow window(hosts);
  window.SetClosePrompt([](QWidget&) { return true; });
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 3;

  const WindowControls& c = window.Widgets();
  c.sourceCombo->setCurrentIndex(kSource);
  emit c.sourceCombo->activated(kSource);
  const auto radio = std::find(kPageRadioCounts.begin(), kPageRadioCounts.end(), pages);
  if (radio == kPageRadioCounts.end()) return 2;
  c.pageRadios[static_cast<std::size_t>(radio - kPageRadioCounts.begin())]->click();
  QLabel* statePane = StatePane(c);
  if (statePane == nullptr) return 4;

  Moments m;
  const auto watch = [&] {
    const long long now = MonotonicNanoseconds();
    if (!m.click && !m.suggestions && c.suggestionList->isVisible() &&
        c.suggestionList->count() > 0) {
      m.suggestions = now;
    }
    if (m.click && !m.firstRow && c.resultList->topLevelItemCount() > 0) m.firstRow = now;
    if (m.click && !m.done && m.firstRow && !window.Query().Running() &&
        statePane->text() == QStringLiteral("状态：完成")) {
      m.done = now;
    }
  };

  KeyTypist typist(*c.keywordBox, QString::fromLatin1(kKeyword), kKeyIntervalMs);
  m.focus = MonotonicNanoseconds();
  c.keywordBox->setFocus();
  RunUntil([&] { typist.Start(); },
           [&] {
             watch();
             return typist.Done();
           });
  m.firstKey = typist.firstKeyAt();
  m.lastKey = typist.lastKeyAt();
  RunUntil([] {},
           [&] {
             watch();
             return MonotonicNanoseconds() - m.lastKey >= pauseNs;
           });
  statePane->clear();
  // A query that never ends is reported as one without "状态：完成".
  RunUntil(
      [&] {
        m.click = MonotonicNanoseconds();
        c.queryButton->click();
      },
      [&] {
        watch();
        return m.done != 0 || MonotonicNanoseconds() - m.click > kQueryLimitNs;
      });
  m.rows = c.resultList->topLevelItemCount();
  std::printf("moments %lld %lld %lld %lld %lld %lld %lld %d\n", m.focus, m.firstKey, m.lastKey,
              m.suggestions, m.click, m.firstRow, m.done, m.rows);
  return 0;
}

struct Case {
  int rttMs, serverMs, pages, pauseMs;
  auto operator<=>(const Case&) const = default;
};

// Every iteration's figures over all repetitions: times in seconds.
struct Samples {
  std::vector<double> done, firstRow, curlOnePage, curlAtOnce, typingConnections, queryConnections,
      suggestion, suggestionConnections;
  int suggestionsMissed = 0;
};
std::map<Case, Samples> gSamples;

DelayedSites& Sites() {
  static DelayedSites sites;
  return sites;
}

std::chrono::steady_clock::time_point At(long long monotonicNs) {
  return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(monotonicNs));
}

void BM_LatencyWindow(benchmark::State& state) {
  const Case k{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
               static_cast<int>(state.range(2)), static_cast<int>(state.range(3))};
  DelayedSites& sites = Sites();
  sites.Serve(k.serverMs, kResultsPerPage, kPageBytes);
  DelayingProxy& siteRelay = sites.SiteRelay(k.rttMs);
  DelayingProxy& suggestionRelay = sites.SuggestionRelay(k.rttMs);
  const std::string ca = test::TestCertificates::Shared().ca_file();

  std::vector<std::string> window = {SelfPath(), kChildRole, std::to_string(k.pages),
                                     std::to_string(k.pauseMs), ca};
  for (int source = 0; source < 5; ++source) window.push_back(sites.Host(source, k.rttMs));
  window.push_back(sites.SuggestionHost(k.rttMs));
  const std::vector<std::string> onePage = {QUENLIT_BARE_FETCH, ca,
                                            sites.PageUrl(kSource, 1, kKeyword, k.rttMs)};
  std::vector<std::string> atOnce = {QUENLIT_BARE_FETCH, "--parallel", ca};
  for (int page = 1; page <= k.pages; ++page) {
    atOnce.push_back(sites.PageUrl(kSource, page, kKeyword, k.rttMs));
  }

  Samples& samples = gSamples[k];
  for (auto _ : state) {
    Moments m;
    {
      ChildProcess child(window, {"QT_QPA_PLATFORM=offscreen"});
      const auto line = child.ReadLine();
      if (!line ||
          std::sscanf(line->c_str(), "moments %lld %lld %lld %lld %lld %lld %lld %d", &m.focus,
                      &m.firstKey, &m.lastKey, &m.suggestions, &m.click, &m.firstRow, &m.done,
                      &m.rows) != 8 ||
          child.Wait() != 0 || m.done == 0 || m.rows != k.pages * kResultsPerPage) {
        state.SkipWithError("the window did not list every result");
        break;
      }
    }
    const TimedRun one = RunTimed(onePage), all = RunTimed(atOnce);
    if (one.status != 0 || all.status != 0) {
      state.SkipWithError("a bare fetch did not receive every page");
      break;
    }
    state.SetIterationTime(static_cast<double>(m.done - m.click) * 1e-9);
    samples.done.push_back(static_cast<double>(m.done - m.click) * 1e-9);
    samples.firstRow.push_back(static_cast<double>(m.firstRow - m.click) * 1e-9);
    samples.curlOnePage.push_back(one.seconds);
    samples.curlAtOnce.push_back(all.seconds);
    samples.typingConnections.push_back(siteRelay.ConnectionsBetween(At(m.focus), At(m.click - 1)));
    samples.queryConnections.push_back(siteRelay.ConnectionsBetween(At(m.click), At(m.done)));
    if (k.pauseMs == 0) continue;
    if (m.suggestions == 0) {
      ++samples.suggestionsMissed;
      continue;
    }
    samples.suggestion.push_back(static_cast<double>(m.suggestions - m.lastKey) * 1e-9);
    samples.suggestionConnections.push_back(
        suggestionRelay.ConnectionsBetween(At(m.lastKey), At(m.suggestions)));
  }
  state.counters["first_row_ms"] = Median(samples.firstRow) * 1e3;
  state.counters["curl_one_page_ms"] = Median(samples.curlOnePage) * 1e3;
  state.counters["curl_at_once_ms"] = Median(samples.curlAtOnce) * 1e3;
  state.counters["conns_typing"] = Median(samples.typingConnections);
  state.counters["conns_query"] = Median(samples.queryConnections);
  if (!samples.suggestion.empty()) {
    state.counters["suggestion_ms"] = Median(samples.suggestion) * 1e3;
    state.counters["conns_suggestion"] = Median(samples.suggestionConnections);
  }
}

void Cases(benchmark::internal::Benchmark* b) {
  for (const auto& [rtt, server] : {std::pair{50, 100}, std::pair{200, 300}}) {
    for (const int pages : {1, 2, 5}) {
      for (const int pauseMs : {0, 1000}) b->Args({rtt, server, pages, pauseMs});
    }
  }
}
BENCHMARK(BM_LatencyWindow)
    ->Name("latency/window")
    ->ArgNames({"rtt_ms", "server_ms", "pages", "pause_ms"})
    ->Apply(Cases)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

void PrintSummary(const RunTable&) {
  std::printf(
      "\nThe window through a delaying relay (source %d, %zu kB pages; medians, ms from the "
      "click;\nconnections opened while typing, during the query, and from the last key to the "
      "suggestions shown):\n"
      "  RTT/server  pages  pause  first row  done  curl 1 page  curl at once  conns typing/query"
      "  suggestion  conns\n",
      kSource, kPageBytes / 1000);
  for (const auto& [k, s] : gSamples) {
    if (s.done.empty()) continue;
    const double firstRow = Median(s.firstRow) * 1e3, onePage = Median(s.curlOnePage) * 1e3;
    char suggestion[64] = "        -      -";
    if (!s.suggestion.empty()) {
      std::snprintf(suggestion, sizeof suggestion, "%9.0f  %5.0f", Median(s.suggestion) * 1e3,
                    Median(s.suggestionConnections));
    }
    if (s.suggestionsMissed > 0) {
      std::snprintf(suggestion + std::strlen(suggestion),
                    sizeof suggestion - std::strlen(suggestion), " (%d not within the pause)",
                    s.suggestionsMissed);
    }
    char verdict[64] = "";
    if (k.rttMs == 200 && k.serverMs == 300) {
      std::snprintf(verdict, sizeof verdict, "  (first row <= 1 page + 50: %s)",
                    firstRow <= onePage + 50 ? "met" : "NOT met");
    }
    std::printf("  %4d/%-4d   %5d  %5d  %9.0f  %4.0f  %11.0f  %12.0f  %8.0f/%-5.0f    %s%s\n",
                k.rttMs, k.serverMs, k.pages, k.pauseMs, firstRow, Median(s.done) * 1e3, onePage,
                Median(s.curlAtOnce) * 1e3, Median(s.typingConnections), Median(s.queryConnections),
                suggestion, verdict);
  }
  std::printf(
      "  Target: no handshake left on the first query's and the first suggestion's path "
      "(0 connections during them).\n");
}

}  // namespace
}  // namespace quenlit

int main(int argc, char** argv) {
  return quenlit::RunBenchmarksOrRole(argc, argv, quenlit::kChildRole, quenlit::WindowRole,
                                      quenlit::PrintSummary);
}
