#pragma once
// How a query ended, told from its pages' verdicts: the text pane 1 closes
// with when the question stage found nothing, and the command line's exit
// code and closing lines on stderr. Pure and thread-safe.

#include <cstddef>
#include <span>
#include <vector>

#include "query/page_verdict.h"
#include "text/gbk_text.h"

namespace quenlit {

// The command line's exit codes.
inline constexpr int kExitDone = 0;          // rows found
inline constexpr int kExitNothingFound = 1;  // pages arrived, nothing matched
inline constexpr int kExitUsage = 2;         // the command line's own: bad arguments
inline constexpr int kExitNotFetched = 3;    // no page could be fetched
inline constexpr int kExitBlocked = 4;       // the site asked for a verification

// An empty-result page of these sites stays below this; a larger page that
// gave nothing hints at a changed layout rather than a bad keyword.
inline constexpr std::size_t kTypicalEmptyPageBytes = 64 * 1024;

struct QueryOutcome {
  int exitCode = kExitDone;
  // Pane 1's closing text when the question stage found nothing, e.g.
  // "查询失败，站点要求安全验证（百度安全验证），请稍后再试", or after a page
  // larger than an empty-result one "查询失败，您可以尝试更改搜索词~（页面比通常的
  // 无结果页大，站点的页面布局可能已改变）"; empty when rows were found (the
  // stages' own texts stand).
  Text paneText;
  // The command line's closing lines on stderr, in order: one per page that
  // is missing from a query that found rows or found nothing, then, for a
  // failed query, the reason in plain words. Empty when every page arrived
  // and rows were found.
  std::vector<Text> notes;
};

// `verdicts`: one per page requested, in page order; `pageCount`: the pages
// the query meant to fetch (those past the verdicts were not requested, the
// site having refused an earlier one); `rowsFound`: whether the question
// stage found anything. A query without verdicts counts as one that found
// nothing on pages that arrived; `firstPage` numbers the first verdict's page.
// All texts are code page 936.
QueryOutcome DescribeOutcome(std::span<const PageVerdict> verdicts, int pageCount, bool rowsFound,
                             std::size_t typicalEmptyPageBytes = kTypicalEmptyPageBytes,
                             int firstPage = 1);

}  // namespace quenlit
