#pragma once
// The window's side of a query: the request taken from the controls and the
// source table at the click, the engine's events applied to the widgets on
// the user-interface thread (posted from the query's thread, never waited
// for), and the double-click served from the engine's results. Its handlers
// run on the user-interface thread.

#include <QObject>
#include <QTreeWidget>
#include <atomic>
#include <span>
#include <string>
#include <vector>

#include "platform/qt/busy_cursor.h"
#include "platform/qt/ui_thread_queue.h"
#include "query/query_engine.h"
#include "query/query_events.h"
#include "ui/window_controls.h"

namespace quenlit {

class WindowQuery final : public QueryEvents {
 public:
  // The widgets of `controls` and `sources` (the table the source box lists)
  // must outlive this object; pages from `verificationHosts` count as blocks.
  WindowQuery(const WindowControls& controls, std::span<const SourceRow> sources,
              std::vector<std::string> verificationHosts);
  // Cancels a running query and waits for the engine's threads, which never
  // wait for this thread.
  ~WindowQuery() override;

  // The click on "查询": busy cursor; with a keyword and no query running,
  // starts the query the controls show (ShownRequest); true then.
  bool OnQueryClicked();
  // The click on "更多结果": with no query running, fetches the next group of
  // pages of the last query and appends their rows, the row shown staying;
  // true then. No group follows: pane 1 says so.
  bool OnMoreClicked();
  // Shows the result list's current row in the detail panes and remembers it.
  void OnResultDoubleClicked();
  // Returns at once; the running query shows nothing further.
  void Cancel();
  // The user's stop: with a query running, cancels it, shows "状态：已取消"
  // and "查询已停止" and gives the button back; true then. The list then holds
  // exactly the rows the stopped query had found, its current row shown in
  // the panes; none found: list and panes cleared as after a failed query.
  bool Stop();

  // From the click until the window has shown the query's end (or it was
  // cancelled).
  bool Running() const { return running_; }
  // The result list's current row (0-based; -1: none).
  int CurrentRow() const;
  // The row shown in the panes, the one "查看原文" opens (1-based; 0: none).
  long SelectedRow() const { return selectedRow_; }
  const QueryEngine& Engine() const { return engine_; }
  // The traits of the source whose results the engine holds.
  const SourceTraits& ResultTraits() const { return resultTraits_; }

  void Progress(const Text& text) override;
  void State(QueryState state) override;
  void RowsCleared() override;
  void RowsAdded(const std::vector<RowCells>& rows) override;
  void CellsChanged(const std::vector<CellUpdate>& cells) override;
  void Finished(const QueryEnd& end) override;
  bool WantsEarlyRows() const override { return true; }

 private:
  // Runs `apply` on the user-interface thread: at once when called there,
  // else queued, and dropped when a later query has started meanwhile.
  template <typename Apply>
  void Post(Apply apply);
  void ApplyState(QueryState state);
  void ApplyEnd(const QueryEnd& end);
  void ShowKeptRows();
  void ShowInPanes(const Result* result);

  const WindowControls& c_;
  QTreeWidget& list_;
  const std::span<const SourceRow> sources_;
  const std::vector<std::string> verificationHosts_;
  SourceTraits resultTraits_;  // of the query whose results the engine holds
  BusyCursor busyCursor_;
  QObject receiver_;      // marks the interface thread
  UiThreadQueue posted_;  // queued calls die with it
  std::atomic<unsigned> generation_{0};
  bool running_ = false;
  bool more_ = false;  // the running query appends a further group
  long selectedRow_ = 0;
  QueryEngine engine_{*this};  // last: its threads end before the rest goes
};

}  // namespace quenlit
