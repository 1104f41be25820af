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

WindowRequest RequestedAction(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "-h" || argument == "--help") return WindowRequest::kHelp;
    if (argument == "--version") return WindowRequest::kVersion;
    if (argument == "--sources") ++i;  // its value is a file name, whatever it reads
  }
  return WindowRequest::kWindow;
}

const std::string_view kWindowHelp =
    "用法：quenlit [--sources 文件] [Qt 选项]...\n"
    "      quenlit -h | --help | --version\n"
    "\n"
    "打开搜索窗口：选择来源，输入关键词，按“查询”。\n"
    "\n"
    "  --sources 文件  从该文件读取搜索来源（默认为\n"
    "                  $XDG_CONFIG_HOME/quenlit/sources.toml）\n"
    "  -h, --help      显示本帮助后退出\n"
    "  --version       显示版本后退出\n"
    "\n"
    "在终端中查询请用 quenlit-cli。\n";

}  // namespace quenlit
