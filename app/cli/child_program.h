#pragma once
// Programs the command line hands an address to: run directly from their
// argument vector, never through a shell, so an address is only ever one
// argument or the input's bytes.

#include <optional>
#include <string>
#include <vector>

namespace quenlit {

// The path of the executable `name` in $PATH ("name" itself when it holds
// a "/" and is executable); nothing when there is none.
std::optional<std::string> FindProgram(const std::string& name);

enum class ChildWait {
  // Waits for it to end: a browser in the terminal gets the terminal while it runs.
  kUntilEnd,
  // Leaves it running in a process group of its own, so that Ctrl+C at the
  // prompt does not end it; ended ones are reaped at the next call.
  kDetached,
};

// Runs `argv` (argv[0] looked up in $PATH), its stdin the program's own for
// kUntilEnd, /dev/null for kDetached. Nothing when it started (and, for
// kUntilEnd, exited with status 0); else the reason (UTF-8).
std::optional<std::string> StartProgram(const std::vector<std::string>& argv, ChildWait wait);

// Runs `argv` with `input` on its stdin and waits for it to end; its
// stdout goes nowhere. True when it exited with status 0.
bool RunProgramWithInput(const std::vector<std::string>& argv, const std::string& input);

}  // namespace quenlit
