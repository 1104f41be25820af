// quenlit-cli: the search engine of the window, for terminals and scripts.

#include <fcntl.h>

#include <csignal>

#include <cerrno>
#include <iostream>
#include <string>
#include <vector>

#include "cli/run_cli.h"

namespace {

// A closed standard descriptor would go to the next file or socket the
// program opens, and results would be written there. A read-only /dev/null
// keeps its place instead, so that writing to it fails and is reported.
void HoldStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    // open() takes the lowest free descriptor: `fd`, as those below are held.
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", O_RDONLY);
  }
}

}  // namespace

int main(int argc, char** argv) {
  HoldStandardDescriptors();
  // A reader that closed the pipe makes writes fail instead of killing the
  // program: the status is then 5, as for any output that was not written.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return quenlit::RunCli(args, std::cout, std::cerr, quenlit::ReadTerminalInfo());
}
