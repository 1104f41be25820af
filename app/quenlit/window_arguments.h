#pragma once
// The window's own command-line options, read after Qt has taken its own.

#include <optional>
#include <string>

namespace quenlit {

// The sources file named by "--sources FILE" or "--sources=FILE" among
// `argv[1..argc)`, the last one given winning; nullopt when none is named.
// Other arguments are left to Qt, which has removed those it knows.
std::optional<std::string> SourcesFileArgument(int argc, const char* const* argv);

}  // namespace quenlit
