#include "query/extraction.h"

#include <algorithm>
#include <string>

#include "query/answer_cell.h"
#include "query/decimal_text.h"
#include "query/html_to_text.h"
#include "query/layout_select.h"
#include "query/multi_replace.h"
#include "query/result_address.h"
#include "query/system_texts.h"
#include "text/encoding.h"
#include "text/regex_object.h"

namespace quenlit {
namespace {

// The stage's pattern over the page; false when it is rejected.
bool RunPattern(RegexObject& regex, std::string_view pattern, const RegexSubject& page,
                bool addressOptions) {
  // The address stage: no multiline, "#引号" as a double quote.
  const bool multiline = !addressOptions;
  return regex.Create(pattern, page, {.multiline = multiline, .quoteMarker = addressOptions});
}

// "查询到问题3：" and the group without its emphasis tags.
Text FoundText(const Text& prefix, int i, std::string_view group) {
  Text text = prefix;
  text += std::to_string(i);
  text += Texts().fullWidthColon;
  text += StatusCleanup(group);
  return text;
}

// Title and abstract as markup: the web search's groups, a layout's picks.
Result MarkupResult(std::string_view title, std::string_view abstract) {
  Result result;
  result.title = HtmlToText(SpaceCleanup(ListMarks(title)));
  result.question = HtmlToText(SpaceCleanup(WebDetailMarks(title)));
  result.abstract = HtmlToText(AbstractCleanup(ListMarks(abstract)));
  result.answer = HtmlToText(AbstractCleanup(WebDetailMarks(abstract)));
  return result;
}

Result WebSearchResult(const RegexObject& regex, int i) {
  Result result = MarkupResult(regex.SubMatchView(i, 2), regex.SubMatchView(i, 1));
  result.address = Text(regex.SubMatchView(i, 3));
  return result;
}

Result QuestionResult(const RegexObject& regex, int i) {
  const std::string_view group = regex.SubMatchView(i, 1);
  Result result;
  result.title = SpaceCleanup(ListMarks(group));
  result.question = SpaceCleanup(DetailMarks(group));
  return result;
}

}  // namespace

QuestionStage ExtractQuestions(const RegexSubject& page, std::string_view pattern, bool webSearch) {
  QuestionStage stage;
  RegexObject regex;
  if (!RunPattern(regex, pattern, page, false)) return stage;
  stage.accepted = true;
  stage.matches = regex.MatchCount();
  const int n = std::min(stage.matches, kMaxResults);
  stage.results.reserve(static_cast<std::size_t>(n));
  stage.progress.reserve(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    stage.results.push_back(webSearch ? WebSearchResult(regex, i) : QuestionResult(regex, i));
    stage.progress.push_back(FoundText(Texts().questionFound, i, regex.SubMatchView(i, 1)));
  }
  return stage;
}

AnswerStage ExtractAnswers(const RegexSubject& page, std::string_view pattern, bool webSearch,
                           int rows) {
  AnswerStage stage;
  RegexObject regex;
  if (!RunPattern(regex, pattern, page, false)) return stage;
  stage.accepted = true;
  stage.matches = regex.MatchCount();
  const int n = std::min(stage.matches, kMaxResults);
  for (int i = 1; i <= n; ++i) {
    const std::string_view group = regex.SubMatchView(i, 1);
    if (i - 1 < rows) stage.abstracts.push_back(AnswerCell(group, webSearch));
    // The web search's abstracts came with its titles: only row 0 is rewritten.
    if (webSearch) break;
    stage.answers.push_back(SpaceCleanup(DetailMarks(group)));
    stage.progress.push_back(FoundText(Texts().answerFound, i, group));
  }
  return stage;
}

AddressStage MatchAddresses(const RegexSubject& page, std::string_view pattern,
                            std::string_view prefix, bool webSearch) {
  AddressStage stage;
  RegexObject regex;
  if (!RunPattern(regex, pattern, page, true)) return stage;
  stage.accepted = true;
  stage.matches = regex.MatchCount();
  const int n = std::min(stage.matches, kMaxResults);
  for (int i = 1; i <= n; ++i) {
    if (webSearch) break;
    const std::string_view group = regex.SubMatchView(i, 1);
    stage.addresses.push_back(ResultAddress(prefix, group));
    stage.progress.push_back(Texts().addressMatched + std::to_string(i) + Texts().matchedSuffix);
  }
  return stage;
}

QuestionStage ExtractByLayout(const RegexSubject& page, const SourceLayout& layout,
                              std::string_view prefix) {
  QuestionStage stage;
  const LayoutSelection selection =
      SelectByLayout(page.prepared()->engineText(), layout, kMaxResults);
  if (!selection.accepted) return stage;
  stage.accepted = true;
  stage.matches = selection.matches;
  int i = 0;
  for (const LayoutPick& pick : selection.picks) {
    const Text title = Utf8ToAnsi(pick.title);
    Result result = MarkupResult(title, Utf8ToAnsi(pick.abstract));
    if (pick.answer) {
      result.answer = HtmlToText(AbstractCleanup(WebDetailMarks(Utf8ToAnsi(*pick.answer))));
    }
    result.address = ResultAddress(prefix, Utf8ToAnsi(pick.address));
    // A layout may take a card's own target beside the redirect links.
    result.addressOpensAsIs = Find(*result.address, "/link?url=") < 0;
    stage.results.push_back(std::move(result));
    stage.progress.push_back(FoundText(Texts().questionFound, ++i, title));
  }
  return stage;
}

Text ElapsedText(std::uint32_t startTick, std::uint32_t nowTick) {
  // Unsigned difference: right across the counter's wrap.
  const double seconds = static_cast<std::uint32_t>(nowTick - startTick) / 1000.0;
  return Texts().elapsedPrefix + DecimalText(seconds) + Texts().elapsedSuffix;
}

}  // namespace quenlit
