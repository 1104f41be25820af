// The window on the offscreen platform, measured in a process of its own (this
// program started again in its window role): the time from starting the
// process to the window shown, and the peak resident memory of the process
// after a five-page query against a loopback HTTPS server that this process
// runs for it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "platform/control_names.h"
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
// "peak <bytes> <rows>".
int WindowRole(int argc, char** argv) {
  if (argc != 9) return 2;
  const std::string mode = argv[2];
  SetExtraCaFile(argv[3]);
  SiteHosts& hosts = Hosts();
  hosts.ExperienceSiteHost = argv[4];
  hosts.AnswersSiteHost = argv[5];
  hosts.EncyclopediaSiteHost = argv[6];
  hosts.LibrarySiteHost = argv[7];
  hosts.WebSearchHost = argv[8];
  hosts.SuggestHost = argv[4];

  QApplication app(argc, argv);
  MainWindow window;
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
  c.queryButton->click();
  // The program's own kind of event loop, which wakes for each call the worker hands over.
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (!window.Engine().QueryRunning()) loop.quit();
  });
  poll.start(1);
  loop.exec();
  std::printf("peak %ld %d\n", PeakResidentBytes(), c.resultList->topLevelItemCount());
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
  for (auto _ : state) {
    ChildProcess child(args, kOffscreen);
    const auto shown = child.ReadLine();
    const auto line = child.ReadLine();
    if (!shown || !line || std::sscanf(line->c_str(), "peak %ld %d", &peak, &rows) != 2 ||
        child.Wait() != 0) {
      state.SkipWithError("the query in the window did not end");
      break;
    }
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["rows"] = rows;
}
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
