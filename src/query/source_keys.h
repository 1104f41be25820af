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
inline constexpr std::string_view kHeaders = "headers";
inline constexpr std::string_view kQuestionGivesRows = "question_gives_rows";
inline constexpr std::string_view kHtmlTexts = "html_texts";
inline constexpr std::string_view kDropDateSpan = "drop_date_span";
inline constexpr std::string_view kResolveLinks = "resolve_links";
inline constexpr std::string_view kPageStep = "page_step";
inline constexpr std::string_view kPagesAtOnce = "pages_at_once";
inline constexpr std::string_view kEnabled = "enabled";
inline constexpr std::string_view kTimeRange = "time_range";

// The flags a source may give, and where each goes.
struct FlagKey {
  std::string_view key;
  bool SourceTraits::*flag;
};
inline constexpr std::array<FlagKey, 4> kFlagKeys = {{
    {kQuestionGivesRows, &SourceTraits::rowsFromQuestion},
    {kHtmlTexts, &SourceTraits::htmlTexts},
    {kDropDateSpan, &SourceTraits::dropsDateSpan},
    {kResolveLinks, &SourceTraits::resolvesLinks},
}};

// Keys of earlier files, still read: `request` names the headers by the
// routine that sent them, `question_yields_all` stands for the three flags
// that make the web search's rows (each key of the new names given beside
// it wins).
inline constexpr std::string_view kOldRequest = "request";
inline constexpr std::string_view kOldQuestionYieldsAll = "question_yields_all";
inline constexpr std::array<std::string_view, 3> kYieldsAllFlags = {kQuestionGivesRows, kHtmlTexts,
                                                                    kDropDateSpan};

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
inline constexpr std::array<Named<RequestHeaders>, 2> kRequestHeaders = {{
    {RequestHeaders::kBrowser, "browser"},
    {RequestHeaders::kMinimal, "minimal"},
}};
inline constexpr std::array<Named<RequestHeaders>, 2> kOldRequestNames = {{
    {RequestHeaders::kMinimal, "com"},
    {RequestHeaders::kBrowser, "inet"},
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
