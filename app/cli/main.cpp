// quenlit-cli: the search engine of the window, for terminals and scripts.

#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/run_cli.h"

namespace {

// The terminal's width from the terminal itself, never from the environment.
int TerminalColumns(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  quenlit::TerminalInfo terminal;
  terminal.stdoutIsTerminal = isatty(STDOUT_FILENO) == 1;
  terminal.stderrIsTerminal = isatty(STDERR_FILENO) == 1;
  if (terminal.stdoutIsTerminal) terminal.stdoutColumns = TerminalColumns(STDOUT_FILENO);
  if (terminal.stderrIsTerminal) terminal.stderrColumns = TerminalColumns(STDERR_FILENO);
  return quenlit::RunCli(args, std::cout, std::cerr, terminal);
}
