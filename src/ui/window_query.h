#pragma once
// The window's side of a query: the request taken from the controls and the
// source table at the click, the engine's events applied to the widgets on
// the user-interface thread (posted from the query's thread, never waited
// for), and the double-click served from the engine's results. "全部来源"
// runs every source at once (SourceQueries): each source's rows go into the
// list at its place in source order once its group has ended, tagged in the
// source column. Its handlers run on the user-interface thread.

#include <QObject>
#include <QTreeWidget>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/qt/busy_cursor.h"
#include "platform/qt/ui_thread_queue.h"
#include "query/query_engine.h"
#include "query/query_events.h"
#include "query/source_queries.h"
#include "ui/merged_rows.h"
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
  // starts the query the controls show (ShownRequests); true then.
  bool OnQueryClicked();
  // The click on "更多结果": with no query running, fetches the next group of
  // pages of the last query (of each source, for every source at once) and
  // adds their rows, the row shown staying; true then. After a stopped
  // group, the group after it. No group follows: pane 1 says so.
  bool OnMoreClicked();
  // Shows the result list's current row in the detail panes and remembers it.
  void OnResultDoubleClicked();
  // Returns at once; the running query shows nothing further.
  void Cancel();
  // The user's stop: with a query running, cancels it (every source's),
  // shows "状态：已取消" and "查询已停止" and gives the buttons back; true then.
  // The list then holds exactly the rows the stopped query had found, its
  // current row shown in the panes; none found: list and panes cleared as
  // after a failed query.
  bool Stop();

  // From the click until the window has shown the query's end (or it was
  // cancelled).
  bool Running() const { return running_; }
  // The result list's current row (0-based; -1: none).
  int CurrentRow() const;
  // The row shown in the panes, the one "查看原文" opens (1-based; 0: none).
  long SelectedRow() const { return selectedRow_; }
  // The engine of a query on one source.
  const QueryEngine& Engine() const { return engine_; }
  // The last query's result at list row `row` (0-based); none out of range.
  std::optional<Result> ResultAt(int row) const;
  // The last query's results, in list order.
  std::vector<Result> Results() const;
  // The traits of the source list row `row` came from.
  const SourceTraits& TraitsAt(int row) const;
  // For a query on every source: each listed row's source name (UTF-8), in
  // list order. Empty for a query on one source.
  std::vector<std::string> RowSourceNames() const;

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
  // Every source at once (window_query_sources.cpp).
  void StartAll(std::vector<SearchRequest> requests);
  void OnSourceEnded(std::size_t source);
  void ApplyAllEnd();
  // Takes source `source`'s results into the merged rows and the list.
  void ListSourceRows(std::size_t source);
  Text AllSourcesPaneText(bool anyDone) const;
  QTreeWidgetItem* NewRow(const RowCells& cells, std::optional<std::size_t> source) const;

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
  bool all_ = false;  // the last query runs on every source at once
  MergedRows merged_;
  std::size_t groupsRunning_ = 0;  // sources whose group has not ended
  std::uint32_t startTick_ = 0;    // of the running query on every source
  QueryEngine engine_{*this};      // its threads end before the rest goes
  SourceQueries allSources_;       // likewise
};

}  // namespace quenlit
