#pragma once
// The three stages that cut a query's results out of its page text with the
// source's patterns. Each is a pure function of the page: it gives what the
// list, the detail panes and the progress pane are to show, and writes
// nothing itself.

#include <cstdint>
#include <string_view>
#include <vector>

#include "query/result.h"
#include "query/source_table.h"
#include "text/gbk_text.h"
#include "text/regex_subject.h"

namespace quenlit {

// The most results one query lists: a stage reads no match past this many.
inline constexpr int kMaxResults = 1000;

// What a stage found. `accepted` is false when the pattern was rejected (the
// rest is then empty); `matches` counts every match, those past kMaxResults
// too; `progress` holds one "found" text per match the stage reports, in
// order.
struct QuestionStage {
  bool accepted = false;
  int matches = 0;
  std::vector<Result> results;  // one per match: title and question; for
                                // rows from the question, abstract, answer
                                // and address too
  std::vector<Text> progress;   // "查询到问题i：..."
};

struct AnswerStage {
  bool accepted = false;
  int matches = 0;
  std::vector<Text> abstracts;  // list cells of rows 0.. (only row 0 for rows from the question)
  std::vector<Text> answers;    // colour-marked, one per match (none for rows from the question)
  std::vector<Text> progress;   // "查询到答案i：..." (none for rows from the question)
};

struct AddressStage {
  bool accepted = false;
  int matches = 0;
  std::vector<Text> addresses;  // one per match, relative ones after `prefix`
                                // (none for rows from the question)
  std::vector<Text> progress;   // "匹配问答i成功" (none for rows from the question)
};

// Each stage shows its groups as GroupText's routines do by `traits`.

// Titles (and, with traits.rowsFromQuestion, abstracts and addresses too) by
// `pattern`.
QuestionStage ExtractQuestions(const RegexSubject& page, std::string_view pattern,
                               const SourceTraits& traits);

// Abstracts by `pattern`, for a list of `rows` rows.
AnswerStage ExtractAnswers(const RegexSubject& page, std::string_view pattern,
                           const SourceTraits& traits, int rows);

// Addresses by `pattern`, each as ResultAddress makes it of `prefix` and the
// group.
AddressStage MatchAddresses(const RegexSubject& page, std::string_view pattern,
                            std::string_view prefix, const SourceTraits& traits);

// The rows of `layout` over the page's markup, for a row whose patterns found
// none: each pick's texts are shown as markup (the other traits as given),
// and its address is ResultAddress(`prefix`, address). `accepted` is false
// when an expression does not compile; `progress` as ExtractQuestions writes
// it.
QuestionStage ExtractByLayout(const RegexSubject& page, const SourceLayout& layout,
                              std::string_view prefix, const SourceTraits& traits);

// "处理耗时：" + the seconds from `startTick` to `nowTick` (as DecimalText
// writes them, under any locale) + "秒".
Text ElapsedText(std::uint32_t startTick, std::uint32_t nowTick);

}  // namespace quenlit
