#include "cli/outcome_notes.h"

#include <string>

#include "query/verdict_words.h"
#include "text/encoding.h"

namespace quenlit {
namespace {

Text A(std::string_view utf8) {
  return Utf8ToAnsi(utf8);
}

Text PageNumbers(int first, int last) {
  return first == last ? A("第") + std::to_string(first) + A("页")
                       : A("第") + std::to_string(first) + A("至") + std::to_string(last) + A("页");
}

// One line per page missing from the query, and one for those never requested.
std::vector<Text> MissingPages(const QueryOutcome& outcome) {
  std::vector<Text> lines;
  const std::vector<PageVerdict>& verdicts = outcome.verdicts;
  const int requested = static_cast<int>(verdicts.size());
  const int shift = outcome.firstPage - 1;
  for (int page = 1; page <= requested; ++page) {
    const PageVerdict& verdict = verdicts[page - 1];
    if (verdict.kind == PageVerdictKind::kFetched) continue;
    lines.push_back(PageNumbers(page + shift, page + shift) + A("未取到：") +
                    (verdict.kind == PageVerdictKind::kBlocked ? BlockedPhrase(verdict)
                                                               : NotFetchedPhrase(verdict)));
  }
  // Pages stop early only after a block or a time-out.
  if (outcome.pageCount > requested && requested > 0 &&
      verdicts.back().kind != PageVerdictKind::kFetched) {
    lines.push_back(PageNumbers(requested + 1 + shift, outcome.pageCount + shift) +
                    A(verdicts.back().kind == PageVerdictKind::kBlocked
                          ? "未请求：站点已要求安全验证"
                          : "未请求：站点超时"));
  }
  return lines;
}

}  // namespace

std::vector<Text> OutcomeNotes(const QueryOutcome& outcome) {
  switch (outcome.kind) {
    case OutcomeKind::kRowsFound:
      return MissingPages(outcome);
    case OutcomeKind::kBlocked: {
      const PageVerdict& blocked = *outcome.FirstOf(PageVerdictKind::kBlocked);
      return {A("站点 ") + ShownHost(blocked.host) + A(" 要求安全验证（") +
              BlockReasonWords(blocked.reason) + A("），请稍后再试")};
    }
    case OutcomeKind::kNotFetched:
      return {A("没有取到任何页面：") + NotFetchedPhrase(outcome.verdicts.front())};
    case OutcomeKind::kNothingFound:
      break;
  }
  std::vector<Text> notes = MissingPages(outcome);
  Text reason = A("取到的页面中没有找到结果，可以尝试更改搜索词");
  if (outcome.largerThanEmptyPage) {
    reason += A("；但页面比通常的无结果页大（") + std::to_string(outcome.largestPageBytes / 1024) +
              A(" KB），站点的页面布局可能已改变");
  }
  notes.push_back(std::move(reason));
  return notes;
}

}  // namespace quenlit
