#include "bench/timed_run.h"

#include <chrono>
#include <cstdio>

#include "bench/child_process.h"

namespace quenlit {

TimedRun RunTimed(const std::vector<std::string>& argv) {
  using Clock = std::chrono::steady_clock;
  const auto since = [start = Clock::now()] {
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  ChildProcess child(argv, {}, ChildProcess::Stderr::kDiscarded);
  TimedRun run;
  while (const auto line = child.ReadLine()) {
    if (std::sscanf(line->c_str(), "peak-rss %ld", &run.peakBytes) == 1) continue;
    if (run.lines++ == 0) {
      run.firstLineSeconds = since();
      run.firstLine = *line;
    }
  }
  run.status = child.Wait();
  run.seconds = since();
  return run;
}

}  // namespace quenlit
