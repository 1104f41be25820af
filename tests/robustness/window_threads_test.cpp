// The user-interface thread and the query worker at once: the window closed
// while a query waits for a page or fills the list, and double-clicks on the
// list while a query fills it. Run under ThreadSanitizer by `make tsan`.

#include <QSignalSpy>
#include <QTest>
#include <chrono>

#include "robustness/window_session.h"
#include "support/raw_server.h"

namespace quenlit::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kManyResults = 500;

class WindowThreadsTest : public WindowSession {
 protected:
  // Closes the window as the user does (the prompt says yes) and checks that
  // the query is over once it has closed. A query that was not cancelled would
  // hold the close up until its request timed out (15 s and more).
  void CloseAndExpectQueryGone() {
    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(window_->close());
    EXPECT_FALSE(window_->Query().Running());
    EXPECT_LT(Clock::now() - start, 10s);
  }
};

TEST_F(WindowThreadsTest, ClosingTheWindowEndsAQueryWaitingForAPage) {
  RawServer silent([](RawConnection& connection) {
    if (connection.ReadRequest()) connection.Stall();
  });
  StartQuery(1, 2, "keyword", silent.url("/search?word="));
  // The progress text is handed over before the request goes out, but may be
  // shown only after the server has it.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return silent.requests().size() == 1 && Pane(1) == "正在获取内容页..."; }, 10'000));
  EXPECT_EQ(Pane(0), "状态：处理中...");
  CloseAndExpectQueryGone();
  EXPECT_EQ(silent.requests().size(), 1u);  // the second page was never asked for
}

TEST_F(WindowThreadsTest, ClosingTheWindowEndsAQueryFillingTheList) {
  // Enough matches that the worker is still extracting when the first rows
  // are listed. On a busy machine the worker can still win that race: the
  // query is then run again in a new window, a few times at most.
  sites_.AnswerResults(kManyResults * 20, 0);
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (attempt > 0) OpenWindow();
    StartQuery(1, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows() >= 20; }, 60'000));
    if (window_->Query().Running()) {
      CloseAndExpectQueryGone();
      return;
    }
  }
  FAIL() << "every query had filled the list before the window could close";
}

TEST_F(WindowThreadsTest, DoubleClicksWhileAQueryFillsTheList) {
  sites_.AnswerResults(kManyResults, 0);
  StartQuery(1, 1);
  QTreeWidget* list = window_->Widgets().resultList;
  const auto doubleClick = [list](int row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    list->scrollToItem(item);
    // As the platform delivers it: press, release, double-click, release.
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
  };
  const QSignalSpy handled(list, &QTreeWidget::itemDoubleClicked);
  int clicks = 0;
  // On a busy machine a query can end before its first row is on screen: it
  // is then run again (the earlier rows stay listed meanwhile), a few times
  // at most.
  for (int attempt = 0; attempt < 5 && handled.count() == 0; ++attempt) {
    if (attempt > 0) StartQuery(1, 1);
    while (window_->Query().Running()) {
      if (const int rows = list->topLevelItemCount(); rows > 0) {
        doubleClick(clicks % rows);
        ++clicks;
      }
      QTest::qWait(2);
    }
  }
  EXPECT_GT(handled.count(), 0);
  ExpectListed(kManyResults);

  doubleClick(2);
  EXPECT_NE(QuestionPaneText().find(ResultTitleWords(1, 3)), std::string::npos)
      << QuestionPaneText();
}

}  // namespace
}  // namespace quenlit::test
