#include "cli/query_options.h"

#include <charconv>
#include <string>

#include "cli/styled_text.h"
#include "query/search_request.h"
#include "text/encoding.h"

namespace quenlit {
namespace {

std::string Quoted(std::string_view arg) {
  return "\"" + PrintableText(arg) + "\"";
}

// A decimal number from 1 to `most`, digits only.
std::optional<int> Number(std::string_view value, int most) {
  int number = 0;
  if (value.empty() || value.front() < '0' || value.front() > '9') return std::nullopt;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  if (number < 1 || number > most) return std::nullopt;
  return number;
}

}  // namespace

std::optional<UsageError> ReadQueryOption(std::string_view name, const std::string& value,
                                          CliOptions& options) {
  if (name == "--start-page") {
    const std::optional<int> page = Number(value, kMaxFirstPage);
    if (!page) {
      return UsageError{"--start-page须为1到" + std::to_string(kMaxFirstPage) + "的页码，而不是" +
                        Quoted(value)};
    }
    options.startPage = *page;
  } else if (name == "--time") {
    options.time = TimeSpanNamed(value);
    if (!options.time) {
      return UsageError{"--time只能是day、week、month或year，而不是" + Quoted(value)};
    }
  } else if (name == "--open") {
    options.open = Number(value, 1'000'000);
    if (!options.open) return UsageError{"--open须为从1开始的结果序号，而不是" + Quoted(value)};
  } else if (name == "--csv") {
    options.csv = true;
  } else if (name == "--interactive") {
    options.interactive = true;
  }
  return std::nullopt;
}

std::optional<UsageError> CheckQueryOptions(const CliOptions& options) {
  if (options.json && options.csv) return UsageError{"--json与--csv不能同时使用"};
  if (options.interactive && (options.json || options.csv)) {
    return UsageError{"-i（--interactive）只用于表格，不能与--json或--csv同用"};
  }
  return std::nullopt;
}

std::optional<UsageError> CheckTimeRange(const CliOptions& options,
                                         std::span<const SourceRow> sources) {
  if (!options.time) return std::nullopt;
  for (const SourceRow& row : sources) {
    if (row.timeRange.empty()) {
      return UsageError{"来源“" + PrintableText(AnsiToUtf8(row.name)) +
                        "”不支持按时间筛选（--time）：来源文件中它没有time_range键"};
    }
  }
  return std::nullopt;
}

}  // namespace quenlit
