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

// Starts `argv` (argv[0] looked up in $PATH) and does not wait for it: a
// browser may run for as long as the user keeps it. Children that have
// ended are reaped at the next call. Nothing on success, else the reason
// (UTF-8, from strerror).
std::optional<std::string> StartProgram(const std::vector<std::string>& argv);

// Runs `argv` with `input` on its stdin and waits for it to end; its
// stdout goes nowhere. True when it exited with status 0.
bool RunProgramWithInput(const std::vector<std::string>& argv, const std::string& input);

}  // namespace quenlit
