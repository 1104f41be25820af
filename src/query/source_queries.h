#pragma once
// One keyword on several sources at once, as "全部来源" runs it: a query
// per source, each on its own thread with its own request, cookies and block
// verdict, and each able to go on with its next group of pages. Start,
// StartMore, Wait, Cancel and the readers are for one caller thread.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "query/query_engine.h"
#include "query/query_events.h"
#include "query/search_request.h"

namespace quenlit {

// How one source's last group of pages went, as its events told it.
struct SourceStatus {
  bool finished = false;  // Finished came; false also for a query that stopped early
  QueryState state = QueryState::kBusy;
  Text progress;         // the last progress text
  QueryOutcome outcome;  // from Finished
};

class SourceQueries {
 public:
  // Called on the queries' threads, one call at a time, with a source's
  // index in the requests and each of its progress texts; must return quickly
  // and must not call back into this object.
  using ProgressSink = std::function<void(std::size_t source, const Text& text)>;
  // Called as the progress sink is, once a source's group has ended
  // (Finished came; its status and results are then settled). A cancelled
  // group reports no end.
  using EndSink = std::function<void(std::size_t source)>;

  explicit SourceQueries(ProgressSink progress = {}, EndSink ended = {});
  // Cancels every query and waits for their threads.
  ~SourceQueries();
  SourceQueries(const SourceQueries&) = delete;
  SourceQueries& operator=(const SourceQueries&) = delete;

  // Replaces the sources by one query per request, all started at once; a
  // request without a keyword starts none. Any queries running are
  // cancelled first.
  void Start(std::vector<SearchRequest> requests);
  // Every source's next group of pages (QueryEngine::StartMore), at once;
  // how many started (0: none could).
  std::size_t StartMore();
  // Blocks until every query's thread has ended.
  void Wait();
  // Every query stops as QueryEngine::Cancel stops it.
  void Cancel();

  std::size_t Count() const { return sources_.size(); }
  // Source `source`'s results, every group's in order.
  std::vector<Result> ResultsOf(std::size_t source) const;
  // How source `source`'s last group went; read once Wait has returned for
  // a settled view.
  SourceStatus StatusOf(std::size_t source) const;
  // Whether source `source` started a group at the last Start or StartMore.
  bool InGroup(std::size_t source) const;

 private:
  class Recorder;
  struct Source;

  ProgressSink progress_;
  EndSink ended_;
  std::shared_ptr<std::mutex> progressMutex_;
  std::vector<std::unique_ptr<Source>> sources_;
};

}  // namespace quenlit
