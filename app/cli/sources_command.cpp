#include "cli/sources_command.h"

#include <filesystem>

#include "cli/styled_text.h"
#include "query/sources_file.h"

namespace quenlit {

std::optional<std::vector<SourceRow>> CliSources(const std::optional<std::string>& file,
                                                 std::span<const SourceRow> builtIn,
                                                 std::ostream& err) {
  SourcesLoad load = LoadSources(file, builtIn);
  if (load.problems.empty()) return std::move(load.table);
  for (const std::string& problem : load.problems) {
    err << "quenlit-cli：" << PrintableText(problem) << '\n';
  }
  err << std::flush;
  return std::nullopt;
}

int PrintSources(const std::optional<std::string>& file, std::span<const SourceRow> builtIn,
                 std::ostream& out, std::ostream& err) {
  const auto table = CliSources(file, builtIn, err);
  if (!table) return kSourcesFileStatus;
  out << SourcesFileText(*table, builtIn) << std::flush;
  return 0;
}

int CheckSources(const std::optional<std::string>& file, std::span<const SourceRow> builtIn,
                 std::ostream& out, std::ostream& err) {
  const std::string path = file.value_or(DefaultSourcesPath());
  std::error_code error;
  if (!file && (path.empty() || !std::filesystem::exists(path, error))) {
    out << "没有来源文件" << PrintableText(path.empty() ? "$HOME/.config" : path)
        << "：使用内置的来源\n"
        << std::flush;
    return 0;
  }
  const auto table = CliSources(file, builtIn, err);
  if (!table) return kSourcesFileStatus;
  out << PrintableText(path) << "：" << table->size() << "个来源可用，所有正则表达式均可编译\n"
      << std::flush;
  return 0;
}

}  // namespace quenlit
