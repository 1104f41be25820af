#pragma once
// The main of a benchmark program that prints a summary of its own after the
// console's report of the runs, and the figures' arithmetic.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quenlit {

// What one run measured, per iteration, by benchmark name as printed.
struct RunFigures {
  double seconds = 0;         // real time (manual time where the run sets it)
  double bytesPerSecond = 0;  // 0 when the run processes no bytes
};
using RunTable = std::map<std::string, RunFigures>;

// The figures of benchmark `name`: the median of its repetitions when it was
// repeated; nullptr when it did not run.
const RunFigures* FindRun(const RunTable& runs, const std::string& name);

// The median of `values`; 0 for none.
double Median(std::vector<double> values);

// Runs the benchmarks the command line selects with the console's report,
// then `summary` (when given) over every run's figures. Returns the exit status.
int RunBenchmarks(int argc, char** argv,
                  const std::function<void(const RunTable&)>& summary = nullptr);

// The same for a program that one of its benchmarks starts again in a role
// of its own: when argv[1] is `roleFlag`, runs `role` instead and returns
// what it returns.
int RunBenchmarksOrRole(int argc, char** argv, std::string_view roleFlag,
                        const std::function<int(int, char**)>& role,
                        const std::function<void(const RunTable&)>& summary);

}  // namespace quenlit
