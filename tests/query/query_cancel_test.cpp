// A query cancelled mid-transfer, or left running when its engine goes, ends
// at once and tells nothing further; the next one starts at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine_fixture.h"
#include "query/query_worker.h"
#include "query/system_texts.h"

namespace quenlit {
namespace {

using namespace std::chrono_literals;
using testing::G;

class QueryCancelTest : public testing::EngineTest {
 protected:
  // Starts a query whose first page the server holds back, and waits until
  // its request has arrived.
  void StartHeldQuery(QueryEngine& engine, int source = 0) {
    sites_.HoldPages();
    const std::size_t earlier = sites_.SearchTargets().size();
    ASSERT_TRUE(engine.Start(Request(source, 2, "手机")));
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (sites_.SearchTargets().size() == earlier &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(sites_.SearchTargets().size(), earlier + 1);
    ASSERT_TRUE(engine.Running());
  }
};

TEST_F(QueryCancelTest, ACancelledQueryTellsNothingFurther) {
  Query(0, 1, "手机");
  ASSERT_EQ(engine_.Results().size(), 2u);
  StartHeldQuery(engine_);
  const auto progress = events_.Progress();
  const auto states = events_.States();
  const auto rows = events_.Rows();

  const auto start = std::chrono::steady_clock::now();
  engine_.Cancel();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms) << "Cancel returns at once";
  EXPECT_FALSE(engine_.Running());
  engine_.Wait();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "the transfer is aborted";
  sites_.Release();

  EXPECT_EQ(events_.Progress(), progress);
  EXPECT_EQ(events_.States(), states);
  EXPECT_EQ(events_.Rows(), rows);
  EXPECT_EQ(events_.Ends().size(), 1u) << "only the first query's";
  EXPECT_TRUE(engine_.Results().empty()) << "emptied when the query started";

  // The engine takes the next query as usual.
  Query(1, 1, "手机");
  EXPECT_EQ(events_.States().back(), G("状态：完成"));
  EXPECT_EQ(engine_.Results().size(), 3u);
}

// A stop that comes while the answers are listed ends the query there: the
// address stage reports nothing and no end is told.
TEST_F(QueryCancelTest, AStopDuringTheAnswersEndsTheQueryBeforeTheAddresses) {
  std::stop_source stop;
  // The recorded events, the stop requested with the first abstracts.
  class StopOnCells final : public QueryEvents {
   public:
    StopOnCells(QueryEvents& events, std::stop_source& stop) : events_(events), stop_(stop) {}
    void Progress(const Text& text) override { events_.Progress(text); }
    void State(QueryState state) override { events_.State(state); }
    void RowsCleared() override { events_.RowsCleared(); }
    void RowsAdded(const std::vector<RowCells>& rows) override { events_.RowsAdded(rows); }
    void CellsChanged(const std::vector<CellUpdate>& cells) override {
      events_.CellsChanged(cells);
      stop_.request_stop();
    }
    void Finished(const QueryEnd& end) override { events_.Finished(end); }

   private:
    QueryEvents& events_;
    std::stop_source& stop_;
  } events(events_, stop);
  ResultStore store;
  RunQuery(Request(0, 1, "手机"), events, store, stop.get_token());
  ASSERT_TRUE(stop.stop_requested()) << "the abstracts were listed";
  ASSERT_EQ(events_.Rows().size(), 2u);
  const std::vector<Text> progress = events_.Progress();
  EXPECT_EQ(std::ranges::find(progress, Texts().addressesStart), progress.end());
  EXPECT_TRUE(events_.Ends().empty());
  const std::vector<Text> states = events_.States();
  EXPECT_EQ(std::ranges::find(states, G("状态：完成")), states.end());
}

// A cancel that lands before the query's thread has told anything: the
// thread's first progress text comes after Cancel has returned, past any
// stop check of the worker's, and must not reach the caller. A thread that
// starts before the cancel tells it before Cancel returns, which is allowed:
// repeated so that most rounds take the late path.
TEST_F(QueryCancelTest, NoEventFollowsACancelThatCameFirst) {
  class AfterCancel final : public QueryEvents {
   public:
    void Progress(const Text&) override { Count(); }
    void State(QueryState) override { Count(); }
    void RowsCleared() override { Count(); }
    void RowsAdded(const std::vector<RowCells>&) override { Count(); }
    void CellsChanged(const std::vector<CellUpdate>&) override { Count(); }
    void Finished(const QueryEnd&) override { Count(); }

    std::atomic<bool> cancelled{false};
    std::atomic<int> late{0};

   private:
    void Count() {
      if (cancelled) ++late;
    }
  } events;
  QueryEngine engine(events);
  for (int round = 0; round < 50; ++round) {
    events.cancelled = false;
    ASSERT_TRUE(engine.Start(Request(0, 1, "手机")));
    engine.Cancel();
    events.cancelled = true;
    engine.Wait();
  }
  EXPECT_EQ(events.late, 0);
}

TEST_F(QueryCancelTest, ANewQueryRightAfterACancelStartsAtOnce) {
  StartHeldQuery(engine_, 0);
  engine_.Cancel();
  const auto start = std::chrono::steady_clock::now();
  // The cancelled query's transfer is still held by the server.
  ASSERT_TRUE(engine_.Start(Request(1, 1, "手机")));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms) << "no wait for the old thread";
  sites_.Release();
  engine_.Wait();
  EXPECT_EQ(events_.States().back(), G("状态：完成"));
  const std::vector<QueryEnd> ends = events_.Ends();
  ASSERT_EQ(ends.size(), 1u);
  ASSERT_TRUE(ends[0].first);
  EXPECT_EQ(events_.Rows().size(), 3u) << "the answers site's rows alone";
  EXPECT_EQ(engine_.Results().size(), 3u);
}

TEST_F(QueryCancelTest, AStartWhileAQueryRunsStartsNoSecondOne) {
  StartHeldQuery(engine_);
  EXPECT_FALSE(engine_.Start(Request(0, 2, "手机")));
  sites_.Release();
  engine_.Wait();
  EXPECT_EQ(sites_.SearchTargets().size(), 2u) << "the two pages of one query";
  EXPECT_EQ(events_.States().back(), G("状态：完成"));
}

TEST_F(QueryCancelTest, AnEngineGoingAwayEndsItsQueryFirst) {
  const auto start = std::chrono::steady_clock::now();
  {
    QueryEngine engine(events_);
    StartHeldQuery(engine);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  sites_.Release();
  EXPECT_NE(events_.States().back(), G("状态：完成"));
  EXPECT_TRUE(events_.Ends().empty());
}

}  // namespace
}  // namespace quenlit
