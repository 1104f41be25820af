#pragma once
// How a query ended, told from its pages' verdicts, as data for the front
// ends to word; and the text pane 1 closes with when the question stage
// found nothing. Pure and thread-safe.

#include <cstddef>
#include <span>
#include <vector>

#include "query/page_verdict.h"
#include "text/gbk_text.h"

namespace quenlit {

// An empty-result page of these sites stays below this; a larger page that
// gave nothing hints at a changed layout rather than a bad keyword.
inline constexpr std::size_t kTypicalEmptyPageBytes = 64 * 1024;

enum class OutcomeKind {
  kRowsFound,
  kNothingFound,  // pages arrived (or none was asked for), nothing matched
  kNotFetched,    // no page could be fetched
  kBlocked,       // the site asked for a verification
};

struct QueryOutcome {
  OutcomeKind kind = OutcomeKind::kRowsFound;
  std::vector<PageVerdict> verdicts;  // one per page requested, in page order
  int pageCount = 0;                  // the pages meant; those past the verdicts were not requested
  int firstPage = 1;                  // the number of the first verdict's page
  // kNothingFound: the largest page that arrived, and whether it was larger
  // than an empty-result page.
  std::size_t largestPageBytes = 0;
  bool largerThanEmptyPage = false;

  // The first verdict of `kind`; null when there is none.
  const PageVerdict* FirstOf(PageVerdictKind kind) const;
};

// `verdicts`: one per page requested, in page order; `pageCount`: the pages
// the query meant to fetch (those past the verdicts were not requested, the
// site having refused an earlier one); `rowsFound`: whether the question
// stage found anything. A query without verdicts counts as one that found
// nothing on pages that arrived; `firstPage` numbers the first verdict's page.
QueryOutcome DescribeOutcome(std::span<const PageVerdict> verdicts, int pageCount, bool rowsFound,
                             std::size_t typicalEmptyPageBytes = kTypicalEmptyPageBytes,
                             int firstPage = 1);

// Pane 1's closing text when the question stage found nothing, code page
// 936, e.g. "查询失败，站点要求安全验证（百度安全验证），请稍后再试", or after a
// page larger than an empty-result one "查询失败，您可以尝试更改搜索词~（页面比通常的
// 无结果页大，站点的页面布局可能已改变）"; empty when rows were found (the
// stages' own texts stand).
Text OutcomePaneText(const QueryOutcome& outcome);

}  // namespace quenlit
