#include "cli/terminal_info.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace quenlit {
namespace {

int TerminalColumns(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

bool IsSetAndNotEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

TerminalInfo ReadTerminalInfo() {
  TerminalInfo terminal;
  terminal.stdinIsTerminal = isatty(STDIN_FILENO) == 1;
  terminal.stdoutIsTerminal = isatty(STDOUT_FILENO) == 1;
  terminal.stderrIsTerminal = isatty(STDERR_FILENO) == 1;
  if (terminal.stdoutIsTerminal) terminal.stdoutColumns = TerminalColumns(STDOUT_FILENO);
  if (terminal.stderrIsTerminal) terminal.stderrColumns = TerminalColumns(STDERR_FILENO);
  terminal.noColour = IsSetAndNotEmpty("NO_COLOR");
  const char* term = std::getenv("TERM");
  terminal.dumb = term == nullptr || *term == '\0' || std::string_view(term) == "dumb";
  return terminal;
}

bool WantsColour(ColourMode mode, const TerminalInfo& terminal) {
  switch (mode) {
    case ColourMode::kAlways:
      return true;
    case ColourMode::kNever:
      return false;
    case ColourMode::kAuto:
      break;
  }
  return terminal.stdoutIsTerminal && !terminal.dumb && !terminal.noColour;
}

}  // namespace quenlit
