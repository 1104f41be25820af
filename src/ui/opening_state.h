#pragma once
// The state in which the main window shows its controls when it opens, and
// the request a click on "查询" takes from them and the source table.

#include <span>
#include <string>
#include <vector>

#include "query/search_request.h"
#include "query/source_table.h"
#include "ui/window_controls.h"

namespace quenlit {

// The source box's last entry, after `table`'s names: every source at once.
inline constexpr const char* kAllSourcesItem = "全部来源";

// The source box lists `table`'s names and then kAllSourcesItem, with item 0
// current; "加载双页" checked
// (captions "加载单页", "加载双页", "加载三页", "加载五页"); the button enabled
// with caption "查询"; "查看原文"; "更多结果" disabled; the suggestion list hidden and empty; no
// result rows; panes "状态：" and ""; the detail panes holding "问题：" and
// "回答："; the time range box listing "时间不限", "一天内", "一周内", "一月内"
// and "一年内", "时间不限" current, enabled as TimeRangeFollowsSource says.
void SetOpeningState(const WindowControls& c, std::span<const SourceRow> table);

// Enables the time range box when the source box's row of `table` says how
// to limit a query to a time range; for kAllSourcesItem, when every row of a
// non-empty `table` does.
void TimeRangeFollowsSource(const WindowControls& c, std::span<const SourceRow> table);

// Whether the source box shows kAllSourcesItem (the item after `table`'s).
bool AllSourcesShown(const WindowControls& c, std::span<const SourceRow> table);

// The request as the controls show it: the row of `table` (the table the
// source box lists) picked in the source box, the checked page radio's count
// (0 when none is checked), the keyword box's text, and, while the time range
// box is enabled, its range ending now.
SearchRequest ShownRequest(const WindowControls& c, std::span<const SourceRow> table);

// With kAllSourcesItem shown: ShownRequest for each row of `table` in turn,
// as if the box showed it. Otherwise ShownRequest alone.
std::vector<SearchRequest> ShownRequests(const WindowControls& c, std::span<const SourceRow> table);

// Pane 1's text for a sources file's problems (UTF-8): the first, followed by
// "（另有N个问题）" when there are more; "" for none.
std::string SourcesProblemText(std::span<const std::string> problems);

}  // namespace quenlit
