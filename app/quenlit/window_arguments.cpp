#include "quenlit/window_arguments.h"

#include <string_view>

#include "text/printable_text.h"

namespace quenlit {

std::optional<std::string> SourcesFileArgument(int argc, const char* const* argv) {
  constexpr std::string_view kOption = "--sources";
  std::optional<std::string> file;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == kOption && i + 1 < argc) {
      file = argv[++i];
    } else if (argument.starts_with(kOption) && argument.size() > kOption.size() &&
               argument[kOption.size()] == '=') {
      file = std::string(argument.substr(kOption.size() + 1));
    }
  }
  return file;
}

std::string SourcesProblemLines(const std::vector<std::string>& problems) {
  std::string lines;
  for (const std::string& problem : problems) lines += "quenlit: " + PrintableText(problem) + "\n";
  return lines;
}

}  // namespace quenlit
