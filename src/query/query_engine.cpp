#include "query/query_engine.h"

#include <atomic>

#include "platform/thread_priority.h"
#include "query/query_worker.h"
#include "query/request_pages.h"
#include "web/abort_scope.h"

namespace quenlit {

// One query: its stop and its results, shared by the engine and its thread.
struct QueryEngine::Run {
  explicit Run(std::vector<Result> earlier)
      : earlier(static_cast<int>(earlier.size())), store(std::move(earlier)) {}

  std::stop_source stop;
  const int earlier;  // rows listed before this query's: a further group follows them
  ResultStore store;
  bool finished = false;  // guarded by the engine's mutex
  std::atomic<bool> threadEnded{false};
};

// The caller's events, passed on only while the query is not cancelled. The
// check and the call are made under the engine's mutex, so once Cancel has
// returned no event of the query follows.
class QueryEngine::GuardedEvents final : public QueryEvents {
 public:
  GuardedEvents(QueryEngine& engine, std::shared_ptr<Run> run)
      : engine_(engine), run_(std::move(run)) {}

  void Progress(const Text& text) override {
    Pass([&] { engine_.events_.Progress(text); });
  }
  void State(QueryState state) override {
    Pass([&] { engine_.events_.State(state); });
  }
  void RowsCleared() override {
    if (run_->earlier == 0) Pass([&] { engine_.events_.RowsCleared(); });
  }
  void RowsAdded(const std::vector<RowCells>& rows) override {
    Pass([&] { engine_.events_.RowsAdded(rows); });
  }
  void CellsChanged(const std::vector<CellUpdate>& cells) override {
    if (run_->earlier == 0) return Pass([&] { engine_.events_.CellsChanged(cells); });
    std::vector<CellUpdate> shifted = cells;
    for (CellUpdate& cell : shifted) cell.row += run_->earlier;
    Pass([&] { engine_.events_.CellsChanged(shifted); });
  }
  void Finished(const QueryEnd& end) override {
    Pass([&] {
      run_->finished = true;
      engine_.events_.Finished(end);
    });
  }
  // A further group's early rows could not be taken back: its list clears
  // are not passed on.
  bool WantsEarlyRows() const override {
    return run_->earlier == 0 && engine_.events_.WantsEarlyRows();
  }

 private:
  template <typename Call>
  void Pass(Call call) {
    std::lock_guard lock(engine_.mutex_);
    if (!run_->stop.stop_requested()) call();
  }

  QueryEngine& engine_;
  std::shared_ptr<Run> run_;
};

QueryEngine::QueryEngine(QueryEvents& events) : events_(events) {}

QueryEngine::~QueryEngine() {
  Cancel();
  Wait();
}

bool QueryEngine::Start(SearchRequest request) {
  if (request.keyword.empty() || Running()) return false;
  Launch(std::move(request), {});
  return true;
}

bool QueryEngine::StartMore() {
  if (!last_ || Running()) return false;
  std::optional<SearchRequest> next = NextGroup(*last_);
  if (!next) return false;
  Launch(*std::move(next), Results());
  return true;
}

void QueryEngine::Launch(SearchRequest request, std::vector<Result> earlier) {
  JoinEnded();
  last_ = request;
  auto run = std::make_shared<Run>(std::move(earlier));
  {
    std::lock_guard lock(mutex_);
    run_ = run;
  }
  auto events = std::make_shared<GuardedEvents>(*this, run);
  events->State(QueryState::kBusy);
  threads_.push_back({run, std::jthread([run, events, request = std::move(request)] {
                        // The helpers it starts begin there too.
                        LowerThreadPriority(kBackgroundSteps);
                        const std::stop_token stop = run->stop.get_token();
                        {
                          AbortScope abort([&stop] { return stop.stop_requested(); });
                          RunQuery(request, *events, run->store, stop);
                        }
                        run->threadEnded = true;
                      })});
}

void QueryEngine::Cancel() {
  std::lock_guard lock(mutex_);
  if (!run_ || run_->finished) return;
  run_->store.Close();
  run_->stop.request_stop();
}

bool QueryEngine::Running() const {
  std::lock_guard lock(mutex_);
  return run_ && !run_->finished && !run_->stop.stop_requested() && !run_->threadEnded;
}

void QueryEngine::Wait() {
  for (Thread& thread : threads_) thread.thread.join();
  threads_.clear();
}

// Threads of earlier queries that have ended are joined; those still ending
// after a cancel are left to the next call or the destructor.
void QueryEngine::JoinEnded() {
  std::erase_if(threads_, [](const Thread& thread) { return thread.run->threadEnded.load(); });
}

std::optional<Result> QueryEngine::ResultAt(int row) const {
  std::lock_guard lock(mutex_);
  return run_ ? run_->store.At(row) : std::nullopt;
}

std::vector<Result> QueryEngine::Results() const {
  std::lock_guard lock(mutex_);
  return run_ ? run_->store.All() : std::vector<Result>{};
}

}  // namespace quenlit
