#pragma once
// The state in which the main window shows its controls when it opens, for
// controls that have no window of their own (tests, the command line).

#include "platform/controls.h"

namespace quenlit {

// Source table loaded (combo items, item 0 current, row 0 in the active-source
// boxes), "单选框2" checked, "按钮1" enabled with caption "查询", "列表框1"
// hidden and empty, no result rows, panes "状态：" and "", and the detail
// panes holding "问题：" and "回答：".
void SetOpeningState(Controls& controls);

// Checks the radio button of `pages` (1, 2, 3 or 5) and clears the other
// three, as clicking it in the group does. Any other count changes nothing
// and gives false.
bool SetPageCount(Controls& controls, int pages);

}  // namespace quenlit
