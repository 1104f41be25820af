#pragma once
// What the front end knows about where its output goes, and whether to colour it.

namespace quenlit {

enum class ColourMode { kAuto, kNever, kAlways };

struct TerminalInfo {
  bool stdinIsTerminal = false;
  bool stdoutIsTerminal = false;
  bool stderrIsTerminal = false;
  int stdoutColumns = 0;  // width of the terminal; 0: unknown or no terminal
  int stderrColumns = 0;
  bool noColour = false;  // NO_COLOR is set and not empty
  bool dumb = false;      // TERM is "dumb", empty or unset
};

// This process's stdin, stdout and stderr and its environment. Widths come from the
// terminal itself, never from the environment.
TerminalInfo ReadTerminalInfo();

// Whether the results on stdout are coloured: always or never as asked; in
// auto mode on a terminal that is not dumb, unless NO_COLOR asks for none.
bool WantsColour(ColourMode mode, const TerminalInfo& terminal);

}  // namespace quenlit
