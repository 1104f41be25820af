#include "query/query_outcome.h"

#include <algorithm>

#include "query/system_texts.h"
#include "query/verdict_words.h"
#include "text/encoding.h"

namespace quenlit {

const PageVerdict* QueryOutcome::FirstOf(PageVerdictKind kind) const {
  const auto it = std::ranges::find(verdicts, kind, &PageVerdict::kind);
  return it == verdicts.end() ? nullptr : &*it;
}

QueryOutcome DescribeOutcome(std::span<const PageVerdict> verdicts, int pageCount, bool rowsFound,
                             std::size_t typicalEmptyPageBytes, int firstPage) {
  QueryOutcome outcome;
  outcome.verdicts.assign(verdicts.begin(), verdicts.end());
  outcome.pageCount = pageCount;
  outcome.firstPage = firstPage;
  if (rowsFound) return outcome;
  if (outcome.FirstOf(PageVerdictKind::kBlocked)) {
    outcome.kind = OutcomeKind::kBlocked;
  } else if (!verdicts.empty() && !outcome.FirstOf(PageVerdictKind::kFetched)) {
    outcome.kind = OutcomeKind::kNotFetched;
  } else {
    outcome.kind = OutcomeKind::kNothingFound;
    for (const PageVerdict& verdict : verdicts) {
      if (verdict.kind == PageVerdictKind::kFetched) {
        outcome.largestPageBytes = std::max(outcome.largestPageBytes, verdict.bodyBytes);
      }
    }
    outcome.largerThanEmptyPage = outcome.largestPageBytes > typicalEmptyPageBytes;
  }
  return outcome;
}

Text OutcomePaneText(const QueryOutcome& outcome) {
  const Text failed = Utf8ToAnsi("查询失败，");
  switch (outcome.kind) {
    case OutcomeKind::kRowsFound:
      return {};
    case OutcomeKind::kBlocked:
      return failed + BlockedPhrase(*outcome.FirstOf(PageVerdictKind::kBlocked)) +
             Utf8ToAnsi("，请稍后再试");
    case OutcomeKind::kNotFetched:
      return failed + NotFetchedPhrase(outcome.verdicts.front());
    case OutcomeKind::kNothingFound:
      break;
  }
  // The window says what the command line says, in its own pane's style.
  return outcome.largerThanEmptyPage
             ? Texts().queryFailed +
                   Utf8ToAnsi("（页面比通常的无结果页大，站点的页面布局可能已改变）")
             : Texts().queryFailed;
}

}  // namespace quenlit
