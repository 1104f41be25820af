#pragma once
// A program the benchmarks start and talk to by lines: the peer script, the
// command line, or the benchmark itself in its window role. The child's stdin
// and stdout are pipes; its stderr is ours unless discarded.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace quenlit {

class ChildProcess {
 public:
  enum class Stderr { kOurs, kDiscarded };

  // Starts `argv` (argv[0] looked up in PATH, no shell) with `environment`
  // ("NAME=value") added to ours. Throws std::runtime_error when it cannot start.
  explicit ChildProcess(const std::vector<std::string>& argv,
                        const std::vector<std::string>& environment = {},
                        Stderr stderrTo = Stderr::kOurs);
  // Closes its stdin and waits for it to end.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void WriteLine(const std::string& line);
  // The next line of its output without the line feed; nullopt once it has
  // closed its output.
  std::optional<std::string> ReadLine();
  // Closes its stdin and returns its exit status (-1 when it did not exit).
  int Wait();

 private:
  pid_t pid_ = -1;
  int in_ = -1;   // its stdin
  int out_ = -1;  // its stdout
  std::string buffer_;
};

}  // namespace quenlit
