#pragma once
// Runs queries on threads of its own and tells the caller's QueryEvents what
// they find; keeps the last query's results for the detail panes and
// "查看原文". Start, Cancel and the readers are for one caller thread (the
// user-interface thread, or the command line's); none of them waits for a
// query's thread.

#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "query/query_events.h"
#include "query/result_store.h"
#include "query/search_request.h"

namespace quenlit {

class QueryEngine {
 public:
  // `events` must outlive the engine.
  explicit QueryEngine(QueryEvents& events);
  // Cancels a running query and waits for every thread the engine started.
  ~QueryEngine();
  QueryEngine(const QueryEngine&) = delete;
  QueryEngine& operator=(const QueryEngine&) = delete;

  // With a keyword and no query running: empties the results, emits
  // State(kBusy) on this thread and runs `request` on a new thread. Otherwise
  // does nothing and returns false.
  bool Start(SearchRequest request);
  // After a query started with Start or StartMore, none running: runs its
  // next group of pages (NextGroup) on a new thread. Its rows follow those
  // listed: no RowsCleared, rows of CellsChanged counted from the list's
  // first row, the results kept. False, doing nothing, when no query was
  // started, one is running or no group follows.
  bool StartMore();
  // Returns at once. The running query, if any, emits no further event and
  // writes no further result, and its transfer in flight is aborted; a new
  // query may start at once.
  void Cancel();
  // True from Start until the query has emitted Finished or was cancelled.
  bool Running() const;
  // Blocks until every query thread has ended.
  void Wait();

  // The last started query's results so far.
  std::optional<Result> ResultAt(int row) const;
  std::vector<Result> Results() const;

 private:
  struct Run;
  class GuardedEvents;

  void JoinEnded();
  // Starts `request` with `earlier` as the rows before its own.
  void Launch(SearchRequest request, std::vector<Result> earlier);

  QueryEvents& events_;
  mutable std::mutex mutex_;  // guards run_ and orders events with Cancel
  std::shared_ptr<Run> run_;
  std::optional<SearchRequest> last_;  // the request last started; the caller's thread only
  struct Thread {
    std::shared_ptr<Run> run;
    std::jthread thread;
  };
  std::vector<Thread> threads_;  // the current query's and those still ending
};

}  // namespace quenlit
