#include "query/multi_replace.h"

#include <array>

#include "query/system_texts.h"

namespace quenlit {
namespace {

// The sets whose pairs name code page 936 texts, built once.
struct MarkSets {
  std::array<ReplacePair, 5> list, answerList;
  std::array<ReplacePair, 6> detail;
  std::array<ReplacePair, 10> webDetail;
};

const MarkSets& Marks() {
  static const MarkSets sets = [] {
    const SystemTexts& t = Texts();
    const auto withEmphasis = [&t](std::string_view open, std::string_view close) {
      return std::array<ReplacePair, 5>{{{"<em>", open},
                                         {"</em>", close},
                                         {"&#47;", "/"},
                                         {"&ldquo;", t.leftQuote},
                                         {"&rdquo;", t.rightQuote}}};
    };
    // The text's own "#" doubled before the marks go in, so that it shows as
    // itself; "&#47;" first, as its "#" is no text.
    const std::array<ReplacePair, 6> detail = {{{"&#47;", "/"},
                                                {"#", "##"},
                                                {"<em>", "#6"},
                                                {"</em>", "#0"},
                                                {"&ldquo;", t.leftQuote},
                                                {"&rdquo;", t.rightQuote}}};
    // As above for text that HtmlToText decodes next: character references
    // kept whole for it, those that stand for "#" doubled already.
    const std::array<ReplacePair, 10> webDetail = {{{"&#47;", "/"},
                                                    {"&#35;", "&num;"},
                                                    {"&#x23;", "&num;"},
                                                    {"#", "##"},
                                                    {"&##", "&#"},
                                                    {"&num;", "##"},
                                                    {"<em>", "#6"},
                                                    {"</em>", "#0"},
                                                    {"&ldquo;", t.leftQuote},
                                                    {"&rdquo;", t.rightQuote}}};
    return MarkSets{withEmphasis("[", "]"), withEmphasis(t.leftCornerBracket, t.rightCornerBracket),
                    detail, webDetail};
  }();
  return sets;
}

constexpr std::array<ReplacePair, 1> kSpaceCleanup = {{{"&nbsp;", " "}}};
// Its class list and spacing vary from page to page.
constexpr std::string_view kDateSpanClass = "newTimeFactor_before_abs";
constexpr std::array<ReplacePair, 2> kStatusCleanup = {{{"<em>", ""}, {"</em>", ""}}};

}  // namespace

Text MultiReplace(std::string_view text, std::span<const ReplacePair> pairs) {
  Text result(text);
  for (const ReplacePair& pair : pairs) ReplaceAllIn(result, pair.from, pair.to, true);
  return result;
}

Text ListMarks(std::string_view text) {
  return MultiReplace(text, Marks().list);
}
Text DetailMarks(std::string_view text) {
  return MultiReplace(text, Marks().detail);
}
Text WebDetailMarks(std::string_view html) {
  return MultiReplace(html, Marks().webDetail);
}
Text AnswerListMarks(std::string_view text) {
  return MultiReplace(text, Marks().answerList);
}
Text SpaceCleanup(std::string_view text) {
  return MultiReplace(text, kSpaceCleanup);
}
Text AbstractCleanup(std::string_view text) {
  Text result = MultiReplace(text, kSpaceCleanup);
  // Every "<span ...>" tag that names the date span's class goes.
  for (long at = Find(result, "<span", 1, true); at > 0; at = Find(result, "<span", at, true)) {
    const std::size_t start = static_cast<std::size_t>(at - 1);
    const std::size_t end = result.find('>', start);
    if (end == Text::npos) break;
    const std::string_view tag = std::string_view(result).substr(start, end + 1 - start);
    const char after = tag[5];
    if ((after == ' ' || after == '\t' || after == '\n' || after == '\r' || after == '\f') &&
        Find(tag, kDateSpanClass, 1, true) > 0) {
      result.erase(start, tag.size());
    } else {
      at += 5;
    }
  }
  ReplaceAllIn(result, "</span>", "", true);
  return result;
}
Text StatusCleanup(std::string_view text) {
  return MultiReplace(text, kStatusCleanup);
}

}  // namespace quenlit
