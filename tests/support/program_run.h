#pragma once
// Runs a built program as a child process and collects what it writes.

#include <optional>
#include <string>
#include <vector>

namespace quenlit::test {

// kReaderGone: a pipe whose reader has closed it, as `| head -1` leaves it.
enum class StdoutTo { kPipe, kFull, kClosed, kReaderGone };

struct ProgramRun {
  bool started = false;
  int status = -1;  // the exit status; -1 when it did not exit normally
  int signal = 0;   // the signal that ended it; 0 when none
  std::string out, err;
};

// Runs `path` with `args`, stderr on a pipe, stdout on a pipe, on /dev/full,
// closed or on a pipe nobody reads; `environment` ("NAME=value" entries) replaces this process's
// when given. Waits until the program ends; gives up reading after 10 s of silence.
ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& args,
                      StdoutTo stdoutTo = StdoutTo::kPipe,
                      const std::optional<std::vector<std::string>>& environment = std::nullopt);

// This process's environment without the variables named in `names`.
std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names);

}  // namespace quenlit::test
