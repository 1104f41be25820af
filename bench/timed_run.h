#pragma once
// A child program run to its end and timed from its start, as a user at a
// shell feels it: to its first line of output and to its exit.

#include <string>
#include <vector>

namespace quenlit {

struct TimedRun {
  double seconds = 0;           // start to exit
  double firstLineSeconds = 0;  // start to its first counted line; 0 when none
  int status = -1;              // exit status, -1 when it did not exit
  long lines = 0;               // lines it printed, but for "peak-rss"
  std::string firstLine;
  long peakBytes = 0;  // from a "peak-rss N" line (peak_rss_run prints one)
};

// Runs `argv` (argv[0] looked up in PATH, no shell) with its stderr discarded.
// Throws std::runtime_error when it cannot start.
TimedRun RunTimed(const std::vector<std::string>& argv);

}  // namespace quenlit
