#pragma once
// The state in which the main window shows its controls when it opens, the
// source table in its hidden controls, and the request a click on "查询"
// takes from them.

#include <span>

#include "platform/controls.h"
#include "query/search_request.h"
#include "query/source_table.h"

namespace quenlit {

// `table` loaded (combo items, item 0 current, row 0 in the active-source
// boxes), "单选框2" checked, "按钮1" enabled with caption "查询", "列表框1"
// hidden and empty, no result rows, panes "状态：" and "", and the detail
// panes holding "问题：" and "回答：".
void SetOpeningState(Controls& controls, std::span<const SourceRow> table);

// Writes the table into the hidden list view "超级列表框2" (six columns per
// row), the names into "组合框1" with item 0 current, and row 0 into the
// five active-source boxes. Replaces whatever the controls held.
void LoadSourceTable(Controls& controls, std::span<const SourceRow> table);

// The handler of a source picked in "组合框1": copies columns 1..5 of the
// picked row of "超级列表框2" into the active-source boxes. No current item
// leaves the boxes as they were.
void SelectSource(Controls& controls);

// Checks the radio button of `pages` (1, 2, 3 or 5) and clears the other
// three, as clicking it in the group does. Any other count changes nothing
// and gives false.
bool SetPageCount(Controls& controls, int pages);

// The request as the controls show it: the item of "组合框1", the active-source
// boxes, the checked radio button's page count (0 when none) and "编辑框1";
// the traits and layout of the picked row of `table`, the table the controls
// were loaded with.
SearchRequest ReadSearchRequest(Controls& controls, std::span<const SourceRow> table);

}  // namespace quenlit
