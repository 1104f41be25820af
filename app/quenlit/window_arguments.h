#pragma once
// The window's own command-line options, read after Qt has taken its own.

#include <optional>
#include <string>
#include <vector>
#include <string_view>

namespace quenlit {

// The sources file named by "--sources FILE" or "--sources=FILE" among
// `argv[1..argc)`, the last one given winning; nullopt when none is named.
// Other arguments are left to Qt, which has removed those it knows.
std::optional<std::string> SourcesFileArgument(int argc, const char* const* argv);

// What the window writes to stderr for a sources file's `problems`: each
// after "quenlit: " on a line of its own, made printable as the command line
// prints them (see PrintableText), so that a file cannot send escape
// sequences to the terminal.
std::string SourcesProblemLines(const std::vector<std::string>& problems);
// What the arguments ask for before any window: "-h"/"--help" or "--version"
// among `argv[1..argc)` (the first one given), else the window.
enum class WindowRequest { kWindow, kHelp, kVersion };
WindowRequest RequestedAction(int argc, const char* const* argv);

// The text "--help" prints, ending in a line break.
extern const std::string_view kWindowHelp;

}  // namespace quenlit
