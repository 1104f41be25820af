#include "query/extraction.h"

#include <algorithm>
#include <string>

#include "query/decimal_text.h"
#include "query/group_text.h"
#include "query/layout_select.h"
#include "query/multi_replace.h"
#include "query/result_address.h"
#include "query/stage_pattern.h"
#include "query/system_texts.h"
#include "text/encoding.h"
#include "text/regex_object.h"

namespace quenlit {
namespace {

// The stage's pattern over the page; false when it is rejected.
bool RunPattern(RegexObject& regex, std::string_view pattern, const RegexSubject& page,
                PatternStage stage) {
  return regex.Create(pattern, page, StagePatternOptions(stage));
}

// "查询到问题3：" and the group without its emphasis tags.
Text FoundText(const Text& prefix, int i, std::string_view group) {
  Text text = prefix;
  text += std::to_string(i);
  text += Texts().fullWidthColon;
  text += StatusCleanup(group);
  return text;
}

// A row taken whole from the question pattern: abstract, title, address.
Result WholeRow(const RegexObject& regex, int i, const SourceTraits& traits) {
  const std::string_view title = regex.SubMatchView(i, 2);
  const std::string_view abstract = regex.SubMatchView(i, 1);
  Result result;
  result.title = TitleCell(title, traits);
  result.question = QuestionText(title, traits);
  result.abstract = AbstractCell(abstract, traits);
  result.answer = AnswerText(abstract, traits);
  result.address = Text(regex.SubMatchView(i, 3));
  return result;
}

Result QuestionResult(const RegexObject& regex, int i, const SourceTraits& traits) {
  const std::string_view group = regex.SubMatchView(i, 1);
  Result result;
  result.title = TitleCell(group, traits);
  result.question = QuestionText(group, traits);
  return result;
}

}  // namespace

QuestionStage ExtractQuestions(const RegexSubject& page, std::string_view pattern,
                               const SourceTraits& traits) {
  QuestionStage stage;
  RegexObject regex;
  if (!RunPattern(regex, pattern, page, PatternStage::kQuestion)) return stage;
  stage.accepted = true;
  stage.matches = regex.MatchCount();
  const int n = std::min(stage.matches, kMaxResults);
  stage.results.reserve(static_cast<std::size_t>(n));
  stage.progress.reserve(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    stage.results.push_back(traits.rowsFromQuestion ? WholeRow(regex, i, traits)
                                                    : QuestionResult(regex, i, traits));
    stage.progress.push_back(FoundText(Texts().questionFound, i, regex.SubMatchView(i, 1)));
  }
  return stage;
}

AnswerStage ExtractAnswers(const RegexSubject& page, std::string_view pattern,
                           const SourceTraits& traits, int rows) {
  AnswerStage stage;
  RegexObject regex;
  if (!RunPattern(regex, pattern, page, PatternStage::kAnswer)) return stage;
  stage.accepted = true;
  stage.matches = regex.MatchCount();
  const int n = std::min(stage.matches, kMaxResults);
  for (int i = 1; i <= n; ++i) {
    const std::string_view group = regex.SubMatchView(i, 1);
    if (i - 1 < rows) stage.abstracts.push_back(AnswerCell(group, traits));
    // Whole rows came with their abstracts: only row 0 is rewritten.
    if (traits.rowsFromQuestion) break;
    stage.answers.push_back(AnswerText(group, traits));
    stage.progress.push_back(FoundText(Texts().answerFound, i, group));
  }
  return stage;
}

AddressStage MatchAddresses(const RegexSubject& page, std::string_view pattern,
                            std::string_view prefix, const SourceTraits& traits) {
  AddressStage stage;
  RegexObject regex;
  if (!RunPattern(regex, pattern, page, PatternStage::kAddress)) return stage;
  stage.accepted = true;
  stage.matches = regex.MatchCount();
  const int n = std::min(stage.matches, kMaxResults);
  for (int i = 1; i <= n; ++i) {
    if (traits.rowsFromQuestion) break;
    const std::string_view group = regex.SubMatchView(i, 1);
    stage.addresses.push_back(ResultAddress(prefix, group));
    stage.progress.push_back(Texts().addressMatched + std::to_string(i) + Texts().matchedSuffix);
  }
  return stage;
}

QuestionStage ExtractByLayout(const RegexSubject& page, const SourceLayout& layout,
                              std::string_view prefix, const SourceTraits& traits) {
  // A node's content is markup whatever the patterns' groups are.
  SourceTraits markup = traits;
  markup.htmlTexts = true;
  QuestionStage stage;
  const LayoutSelection selection =
      SelectByLayout(page.prepared()->engineText(), layout, kMaxResults);
  if (!selection.accepted) return stage;
  stage.accepted = true;
  stage.matches = selection.matches;
  int i = 0;
  for (const LayoutPick& pick : selection.picks) {
    const Text title = Utf8ToAnsi(pick.title);
    const Text abstract = Utf8ToAnsi(pick.abstract);
    Result result;
    result.title = TitleCell(title, markup);
    result.question = QuestionText(title, markup);
    result.abstract = AbstractCell(abstract, markup);
    result.answer = AnswerText(pick.answer ? Utf8ToAnsi(*pick.answer) : abstract, markup);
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
