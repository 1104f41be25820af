#pragma once
// The keys of a [[source]] table in the sources file and the names of their
// values: one place for the reader and the writer.

#include <array>
#include <optional>
#include <string_view>

#include "query/source_table.h"

namespace quenlit::source_keys {

// The text cells, in the order of the source table's columns.
struct TextKey {
  std::string_view key;
  Text SourceRow::*cell;
};
inline constexpr std::array<TextKey, 6> kTextKeys = {{
    {"name", &SourceRow::name},
    {"search", &SourceRow::searchAddress},
    {"question", &SourceRow::questionPattern},
    {"answer", &SourceRow::answerPattern},
    {"address", &SourceRow::addressPattern},
    {"prefix", &SourceRow::addressPrefix},
}};

// The [source.layout] table and its keys, `answer` the only optional one.
inline constexpr std::string_view kLayout = "layout";
struct LayoutKey {
  std::string_view key;
  Text SourceLayout::*cell;
  bool required;
};
inline constexpr std::array<LayoutKey, 5> kLayoutKeys = {{
    {"results", &SourceLayout::results, true},
    {"title", &SourceLayout::title, true},
    {"abstract", &SourceLayout::abstract, true},
    {"address", &SourceLayout::address, true},
    {"answer", &SourceLayout::answer, false},
}};

inline constexpr std::string_view kKeyword = "keyword";
inline constexpr std::string_view kPageEncoding = "page_encoding";
inline constexpr std::string_view kRequest = "request";
inline constexpr std::string_view kQuestionYieldsAll = "question_yields_all";
inline constexpr std::string_view kResolveLinks = "resolve_links";
inline constexpr std::string_view kPageStep = "page_step";
inline constexpr std::string_view kEnabled = "enabled";
inline constexpr std::string_view kTimeRange = "time_range";

inline constexpr int kMaxPageStep = 1000;

template <typename Value>
struct Named {
  Value value;
  std::string_view name;
};
inline constexpr std::array<Named<KeywordForm>, 2> kKeywordForms = {{
    {KeywordForm::kAsTyped, "as-typed"},
    {KeywordForm::kUtf8Percent, "utf8-percent"},
}};
// Any label NormalizeCharset puts in one of these families is read; these
// names are written.
inline constexpr std::array<Named<CharsetFamily>, 2> kPageEncodings = {{
    {CharsetFamily::kCp936, "gbk"},
    {CharsetFamily::kUtf8, "utf-8"},
}};
inline constexpr std::array<Named<RequestRoutine>, 2> kRequestRoutines = {{
    {RequestRoutine::kCom, "com"},
    {RequestRoutine::kInet, "inet"},
}};

template <typename Value, std::size_t N>
constexpr std::string_view NameOf(const std::array<Named<Value>, N>& names, Value value) {
  for (const auto& named : names) {
    if (named.value == value) return named.name;
  }
  return {};
}

template <typename Value, std::size_t N>
constexpr std::optional<Value> ValueNamed(const std::array<Named<Value>, N>& names,
                                          std::string_view name) {
  for (const auto& named : names) {
    if (named.name == name) return named.value;
  }
  return std::nullopt;
}

}  // namespace quenlit::source_keys
