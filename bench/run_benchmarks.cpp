#include "bench/run_benchmarks.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>

namespace quenlit {
namespace {

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      RunFigures& figures = table_[run.benchmark_name()];
      figures.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      const auto rate = run.counters.find("bytes_per_second");
      if (rate != run.counters.end()) figures.bytesPerSecond = rate->second.value;
    }
  }
  const RunTable& table() const { return table_; }

 private:
  RunTable table_;
};

}  // namespace

const RunFigures* FindRun(const RunTable& runs, const std::string& name) {
  for (const std::string& key : {name + "_median", name}) {
    if (const auto run = runs.find(key); run != runs.end()) return &run->second;
  }
  return nullptr;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

int RunBenchmarks(int argc, char** argv, const std::function<void(const RunTable&)>& summary) {
  // Page-sized buffers stay in the heap between iterations instead of going
  // back to the system: on a virtual machine a fresh page can cost more than
  // the work done in it, and that cost swung one scan's time tenfold with the
  // heap state earlier runs left behind.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (summary) summary(reporter.table());
  benchmark::Shutdown();
  return 0;
}

int RunBenchmarksOrRole(int argc, char** argv, std::string_view roleFlag,
                        const std::function<int(int, char**)>& role,
                        const std::function<void(const RunTable&)>& summary) {
  if (argc > 1 && argv[1] == roleFlag) return role(argc, argv);
  return RunBenchmarks(argc, argv, summary);
}

}  // namespace quenlit
