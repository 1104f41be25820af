#pragma once
// What a running query tells its caller, in the order the user sees it: the
// caller implements QueryEvents. Events of one query come one at a time, from
// the engine's thread (State(kBusy) from the thread that starts the query);
// a handler must not call back into the engine and should return quickly.

#include <optional>
#include <vector>

#include "query/query_outcome.h"
#include "query/result.h"
#include "text/gbk_text.h"

namespace quenlit {

enum class QueryState { kBusy, kFailed, kDone };

// "状态：处理中...", "状态：失败", "状态：完成".
const Text& StateText(QueryState state);

// The list's cells of one row.
struct RowCells {
  Text title;
  Text abstract;
  bool operator==(const RowCells&) const = default;
};

// A list cell that a later stage rewrites.
struct CellUpdate {
  int row = 0;
  int column = 0;
  Text text;
  bool operator==(const CellUpdate&) const = default;
};

struct QueryEnd {
  bool completed = false;       // "状态：完成" (else "状态：失败")
  std::optional<Result> first;  // row 0, shown in the detail panes when completed
  // Why pages were missing or the query failed, and the command line's exit code.
  QueryOutcome outcome;
};

class QueryEvents {
 public:
  virtual ~QueryEvents() = default;
  // The progress text (status pane 1).
  virtual void Progress(const Text& text) = 0;
  // The query's state (status pane 0); the query button is usable in every
  // state but kBusy.
  virtual void State(QueryState state) = 0;
  // The list loses every row.
  virtual void RowsCleared() = 0;
  // Rows appended to the list, in order.
  virtual void RowsAdded(const std::vector<RowCells>& rows) = 0;
  // Cells of rows already added, rewritten.
  virtual void CellsChanged(const std::vector<CellUpdate>& cells) = 0;
  // The last event of a query that was not cancelled.
  virtual void Finished(const QueryEnd& end) = 0;
  // Whether rows are to be listed as soon as each page is in, and corrected
  // in place once all are (cells of either column may change), rather than
  // listed once.
  virtual bool WantsEarlyRows() const { return false; }
};

}  // namespace quenlit
