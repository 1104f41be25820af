// The window on the offscreen platform, measured in a process of its own (this
// program started again in its window role): the time from starting the
// process to the window shown, and the peak resident memory of the process
// after a five-page query against a loopback HTTPS server that this process
// runs for it, with the time from the click on "查询" to "状态：完成" shown.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "robustness/hostile_sites.h"
#include "support/test_certificates.h"
#include "text/encoding.h"
#include "ui/main_window.h"
#include "web/web_settings.h"

namespace quenlit {
namespace {

constexpr const char* kChildRole = "--window-role";
constexpr int kQuerySource = 0;

long long MonotonicNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

long PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6)) * 1024;
  }
  return 0;
}

// The window role: argv = program, role, "start" or "query", then the CA file
// and the five sites' hosts. Prints "shown <monotonic ns>", and after a query
// "peak <bytes> <rows> <click to done ns>".
int WindowRole(int argc, char** argv) {
  if (argc != 9) return 2;
  const std::string mode = argv[2];
  SetExtraCaFile(argv[3]);
  SiteHosts hosts;
  hosts.ExperienceSiteHost = argv[4];
  hosts.AnswersSiteHost = argv[5];
  hosts.EncyclopediaSiteHost = argv[6];
  hosts.LibrarySiteHost = argv[7];
  hosts.WebSearchHost = argv[8];
  hosts.SuggestHost = argv[4];

  QApplication app(argc, argv);
  MainWindow window(hosts);
  window.SetClosePrompt([](QWidget&) { return true; });
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 3;
  std::printf("shown %lld\n", MonotonicNanoseconds());
  std::fflush(stdout);
  if (mode != "query") return 0;

  const WindowControls& c = window.Widgets();
  c.sourceCombo->setCurrentIndex(kQuerySource);
  emit c.sourceCombo->activated(kQuerySource);
  c.pageRadios[3]->click();  // five pages
  c.keywordBox->setText(QStringLiteral("keyword"));
  QLabel* statePane = nullptr;
  for (QLabel* label : c.statusBar->findChildren<QLabel*>()) {
    if (label->property("pane").toInt() == 0) statePane = label;
  }
  if (statePane == nullptr) return 4;
  const QString done = QStringLiteral("状态：完成");
  long long doneAt = 0;
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (doneAt == 0 && statePane->text() == done) doneAt = MonotonicNanoseconds();
    if (!window.Query().Running()) loop.quit();
  });
  const long long clicked = MonotonicNanoseconds();
  c.queryButton->click();
  poll.start(1);
  loop.exec();
  if (doneAt == 0 && statePane->text() == done) doneAt = MonotonicNanoseconds();
  std::printf("peak %ld %d %lld\n", PeakResidentBytes(), c.resultList->topLevelItemCount(),
              doneAt > 0 ? doneAt - clicked : -1LL);
  return 0;
}

// The pages the window's query fetches, served from this process.
test::HostileSites& Sites() {
  static test::HostileSites* sites = new test::HostileSites();
  return *sites;
}

std::vector<std::string> WindowRoleArguments(const std::string& mode) {
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  self[length > 0 ? length : 0] = '\0';
  std::vector<std::string> args = {self, kChildRole, mode,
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

}  // namespace
}  // namespace quenlit

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == quenlit::kChildRole) {
    return quenlit::WindowRole(argc, argv);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
