// A query cancelled mid-transfer, or left running when its engine goes, ends
// at once and writes nothing further.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine_fixture.h"

namespace quenlit {
namespace {

using namespace std::chrono_literals;
using testing::G;

class QueryCancelTest : public testing::EngineTest {
 protected:
  // Starts a query whose first page the server holds back, and waits until
  // its request has arrived.
  void StartHeldQuery(QueryEngine& engine) {
    sites_.HoldPages();
    const std::size_t earlier = sites_.SearchTargets().size();
    controls_.SetText(names::kKeywordBox, G("手机"));
    engine.OnQueryClicked();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (sites_.SearchTargets().size() == earlier &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(sites_.SearchTargets().size(), earlier + 1);
    ASSERT_TRUE(engine.QueryRunning());
  }
};

TEST_F(QueryCancelTest, ACancelledQueryWritesNothingFurther) {
  Query(0, 1, "手机");
  const auto before = engine_.Store().Read();
  ASSERT_EQ(before.questions.size(), 2u);
  StartHeldQuery(engine_);
  const auto writes = controls_.PaneWrites();
  const auto rows = controls_.RowCount(names::kResultList);
  const auto page = engine_.Store().PageText();

  const auto start = std::chrono::steady_clock::now();
  engine_.CancelQuery();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms) << "CancelQuery returns at once";
  engine_.WaitForQuery();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "the transfer is aborted";
  sites_.Release();

  EXPECT_FALSE(engine_.QueryRunning());
  EXPECT_EQ(controls_.PaneWrites(), writes);
  EXPECT_EQ(controls_.RowCount(names::kResultList), rows);
  EXPECT_FALSE(controls_.IsEnabled(names::kQueryButton)) << "left as the query left it";
  EXPECT_EQ(engine_.Store().PageText(), page);
  EXPECT_EQ(engine_.Store().SelectedRow(), 0) << "reset when the query started";
  EXPECT_EQ(engine_.Store().QuestionCount(), 0);

  // The engine takes the next query as usual.
  Query(1, 1, "手机");
  EXPECT_EQ(Pane(0).back(), G("状态：完成"));
  EXPECT_EQ(engine_.Store().QuestionCount(), 3);
  controls_.SetCurrentIndex(names::kResultList, 1);
  engine_.OnResultDoubleClicked();
  EXPECT_EQ(engine_.Store().SelectedRow(), 2);
}

TEST_F(QueryCancelTest, AClickWhileAQueryRunsStartsNoSecondOne) {
  StartHeldQuery(engine_);
  engine_.OnQueryClicked();
  sites_.Release();
  engine_.WaitForQuery();
  EXPECT_EQ(sites_.SearchTargets().size(), 2u) << "the two pages of one query";
  EXPECT_EQ(Pane(0).back(), G("状态：完成"));
}

TEST_F(QueryCancelTest, AnEngineGoingAwayEndsItsQueryFirst) {
  const auto start = std::chrono::steady_clock::now();
  {
    QueryEngine engine(controls_);
    StartHeldQuery(engine);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  sites_.Release();
  EXPECT_NE(Pane(0).back(), G("状态：完成"));
}

}  // namespace
}  // namespace quenlit
