#pragma once
// One row of the result list "超级列表框1" with what the store holds for it.

#include <optional>
#include <vector>

#include "platform/memory_controls.h"
#include "query/query_engine.h"
#include "text/gbk_text.h"

namespace quenlit {

// Every text is code page 936.
struct ResultRow {
  int row = 0;                                    // 0-based row of the list
  Text title;                                     // column 0
  Text abstract;                                  // column 1
  std::optional<Text> question, answer, address;  // element row+1 of each array, if any
};

// The list's rows, in order, after a query has ended.
std::vector<ResultRow> ReadResultRows(Controls& controls, const ResultStore& store);

// The address "查看原文" opens for `row`, found by double-clicking the row
// and pressing the button on `controls`; nullopt when nothing would open.
// Call only while no query runs.
std::optional<Text> OpenedAddress(MemoryControls& controls, QueryEngine& engine, int row);

}  // namespace quenlit
