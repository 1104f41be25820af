#pragma once
// What the front end knows about where its output goes.

namespace quenlit {

struct TerminalInfo {
  bool stdoutIsTerminal = false;
  bool stderrIsTerminal = false;
  int stdoutColumns = 0;  // width of the terminal; 0: unknown or no terminal
  int stderrColumns = 0;
};

}  // namespace quenlit
