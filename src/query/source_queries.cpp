/*
 * Runs one QueryEngine per source and records what each reports. An engine's events go to its
 * Recorder, which updates its own status under its own mutex and then calls the shared sinks under
 * a mutex common to all sources. Start replaces the whole set, while StartMore continues the
 * engines already there, so results and status stay readable by index between groups.
 */
#include "query/source_queries.h"

#include <mutex>

namespace quenlit {

// One source's events, kept for StatusOf; progress texts and ends also
// handed on.
class SourceQueries::Recorder final : public QueryEvents {
 public:
  // The sinks are held by reference: the owner can't be copied and its destructor waits for the
  // threads, so they outlive each call.
  Recorder(std::size_t index, const SourceQueries& owner)
      : index_(index),
        sink_(owner.progress_),
        ended_(owner.ended_),
        sinkMutex_(owner.progressMutex_) {}

  void Progress(const Text& text) override {
    {
      std::lock_guard lock(mutex_);
      status_.progress = text;
    }
    // The status lock is released by now, so a slow sink holds up other sources' sinks but not
    // StatusOf.
    if (!sink_) return;
    std::lock_guard lock(*sinkMutex_);
    sink_(index_, text);
  }
  void State(QueryState state) override {
    std::lock_guard lock(mutex_);
    // A new group starts with kBusy: what the last one said is over.
    if (state == QueryState::kBusy) status_ = SourceStatus{};
    status_.state = state;
  }
  void RowsCleared() override {}
  void RowsAdded(const std::vector<RowCells>&) override {}
  void CellsChanged(const std::vector<CellUpdate>&) override {}
  void Finished(const QueryEnd& end) override {
    {
      // Settled before the end sink runs, so whoever it wakes finds the outcome in place.
      std::lock_guard lock(mutex_);
      status_.finished = true;
      status_.outcome = end.outcome;
    }
    if (!ended_) return;
    std::lock_guard lock(*sinkMutex_);
    ended_(index_);
  }

  SourceStatus Status() const {
    std::lock_guard lock(mutex_);
    return status_;
  }

 private:
  const std::size_t index_;
  const ProgressSink& sink_;
  const EndSink& ended_;
  std::shared_ptr<std::mutex> sinkMutex_;
  mutable std::mutex mutex_;
  SourceStatus status_;
};

struct SourceQueries::Source {
  Source(std::size_t index, const SourceQueries& owner) : events(index, owner) {}

  Recorder events;
  bool inGroup = false;        // started by the last Start or StartMore
  QueryEngine engine{events};  // after the events it reports to, so ended before them
};

SourceQueries::SourceQueries(ProgressSink progress, EndSink ended)
    : progress_(std::move(progress)),
      ended_(std::move(ended)),
      progressMutex_(std::make_shared<std::mutex>()) {}

SourceQueries::~SourceQueries() {
  Cancel();
  Wait();
}

void SourceQueries::Start(std::vector<SearchRequest> requests) {
  Cancel();
  Wait();
  // Destroying a Source ends its engine, so this comes after Cancel and Wait have stopped the old
  // threads.
  sources_.clear();
  for (std::size_t i = 0; i < requests.size(); ++i) {
    sources_.push_back(std::make_unique<Source>(i, *this));
  }
  for (std::size_t i = 0; i < requests.size(); ++i) {
    sources_[i]->inGroup = sources_[i]->engine.Start(std::move(requests[i]));
  }
}

std::size_t SourceQueries::StartMore() {
  std::size_t started = 0;
  for (const auto& source : sources_) {
    // A source that can't go on is marked as outside the group, and its earlier results stay.
    source->inGroup = source->engine.StartMore();
    if (source->inGroup) ++started;
  }
  return started;
}

void SourceQueries::Wait() {
  for (const auto& source : sources_) source->engine.Wait();
}

void SourceQueries::Cancel() {
  for (const auto& source : sources_) source->engine.Cancel();
}

std::vector<Result> SourceQueries::ResultsOf(std::size_t source) const {
  // An index past the last source throws std::out_of_range, here and in the two readers below.
  return sources_.at(source)->engine.Results();
}

SourceStatus SourceQueries::StatusOf(std::size_t source) const {
  return sources_.at(source)->events.Status();
}

bool SourceQueries::InGroup(std::size_t source) const {
  return sources_.at(source)->inGroup;
}

}  // namespace quenlit
