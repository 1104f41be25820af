#pragma once
// Where the program keeps a user's files, by the XDG base directories.

#include <string>
#include <string_view>

namespace quenlit {

// `$variable/quenlit/file` when the variable holds an absolute path, else
// `$HOME/homeFolder/quenlit/file` (homeFolder as ".config" or ".local/state");
// empty when neither is set.
std::string XdgPath(const char* variable, std::string_view homeFolder, std::string_view file);

}  // namespace quenlit
