// Stopping a query in the window: what stays listed, what the panes show,
// and what the rows still do.

#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "text/encoding.h"
#include "ui/window_query_fixture.h"

namespace quenlit {
namespace {

using test::Q;
using test::WindowQueryTest;

// The second page stalls: Escape stops the query, whatever is listed stays,
// the button is usable and a new query possible.
TEST_F(WindowQueryTest, EscapeStopsAStalledQueryAndKeepsTheRowsListed) {
  PickAnswersSource();
  C().pageRadios[1]->click();  // two pages
  QTest::keyClicks(C().keywordBox, "stall");
  QTest::keyClick(C().keywordBox, Qt::Key_Return);
  ASSERT_TRUE(StallArrives());
  ASSERT_TRUE(window_->Query().Running());
  EXPECT_FALSE(C().queryButton->isEnabled());

  const int listed = C().resultList->topLevelItemCount();
  const auto start = std::chrono::steady_clock::now();
  QTest::keyClick(C().keywordBox, Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Pane(0) == Utf8ToAnsi("状态：已取消"); }, 5000));
  // A hang guard only: the stalled reply is held for 10 s.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_FALSE(window_->Query().Running());
  EXPECT_TRUE(C().queryButton->isEnabled());
  QTest::qWait(100);  // nothing posted before the stop arrives after it
  EXPECT_EQ(C().resultList->topLevelItemCount(), listed);
  EXPECT_EQ(Pane(0), Utf8ToAnsi("状态：已取消"));

  // The status bar's "停止" is offered only while a query runs.
  ASSERT_EQ(C().statusBar->actions().size(), 1);
  QAction* stop = C().statusBar->actions()[0];
  EXPECT_EQ(stop->text(), Q("停止"));
  QString offered;
  QTimer::singleShot(50, [&] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      for (QAction* action : popup->actions()) {
        if (action->isEnabled()) offered += action->text();
      }
      popup->close();
    }
  });
  QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(5, 5), QPoint(5, 5));
  QCoreApplication::sendEvent(C().statusBar, &menu);
  EXPECT_EQ(offered, QString());  // "停止" is shown disabled

  C().pageRadios[0]->click();
  C().keywordBox->setText("other");
  QTest::keyClick(C().keywordBox, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->Query().Running(); }, 10000));
  EXPECT_EQ(Pane(0), Utf8ToAnsi("状态：完成"));
}

// A query stopped before it listed anything leaves no row of the query
// before it: list and panes as after a failure, pane 1 saying it stopped,
// and "查看原文" opening nothing.
TEST_F(WindowQueryTest, AStopBeforeAnyRowLeavesNoRowOfTheQueryBefore) {
  PickAnswersSource();
  TypeChinese(C().keywordBox, "手机");
  QTest::keyClick(C().keywordBox, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->Query().Running(); }, 10000));
  ASSERT_EQ(C().resultList->topLevelItemCount(), 3);

  // Page 1 is held: page 1's rows would be listed before a later page is in.
  C().keywordBox->setText("slow");
  QTest::keyClick(C().keywordBox, Qt::Key_Return);
  ASSERT_TRUE(Arrives(slowArrived_));
  QTest::keyClick(C().keywordBox, Qt::Key_Escape);
  QTest::qWait(100);
  EXPECT_EQ(Pane(0), Utf8ToAnsi("状态：已取消"));
  EXPECT_EQ(AnsiToUtf8(Pane(1)), "查询已停止");
  EXPECT_EQ(C().resultList->topLevelItemCount(), 0);
  EXPECT_EQ(C().questionPane->toPlainText(), Q("问题："));
  EXPECT_EQ(C().answerPane->toPlainText(), Q("回答："));
  EXPECT_EQ(window_->Query().SelectedRow(), 0);
  QTest::mouseClick(C().viewOriginalButton, Qt::LeftButton);
  EXPECT_TRUE(opened_.empty());
}

// A stop that comes after the query found its rows but before the window
// applied them: the rows are listed and work, as those of a finished query.
TEST_F(WindowQueryTest, AStopKeepsTheRowsFoundAndTheyWork) {
  PickAnswersSource();
  C().pageRadios[0]->click();
  TypeChinese(C().keywordBox, "手机");
  QTest::keyClick(C().keywordBox, Qt::Key_Return);
  // The event loop is not turned: the query's events wait in the queue.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (window_->Query().Engine().Running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(window_->Query().Engine().Results().size(), 2u);  // page 1 of kPage1
  ASSERT_TRUE(window_->Query().Stop());
  QTest::qWait(100);
  EXPECT_EQ(Pane(0), Utf8ToAnsi("状态：已取消"));
  QTreeWidget* list = C().resultList;
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(0)->text(0), Q("[手机] 套怎么选"));
  EXPECT_EQ(window_->Query().SelectedRow(), 1);
  EXPECT_EQ(C().questionPane->toPlainText(), Q("手机 套怎么选"));
  QTest::mouseClick(C().viewOriginalButton, Qt::LeftButton);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].toString().toStdString(), "https://" + host_ + "/question/111.html");
}

// "更多结果" stays usable after its group is stopped, and goes on with the
// group after the stopped one.
TEST_F(WindowQueryTest, MoreAfterAStoppedGroupFetchesTheGroupAfterIt) {
  PickAnswersSource();
  C().pageRadios[0]->click();  // groups of one page: the second stalls
  C().keywordBox->setText("stall");
  QTest::keyClick(C().keywordBox, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->Query().Running(); }, 10000));
  ASSERT_EQ(C().resultList->topLevelItemCount(), 2);

  C().moreButton->click();
  ASSERT_TRUE(StallArrives());
  EXPECT_FALSE(C().moreButton->isEnabled());
  QTest::keyClick(C().keywordBox, Qt::Key_Escape);
  ASSERT_EQ(Pane(0), Utf8ToAnsi("状态：已取消"));
  EXPECT_EQ(C().resultList->topLevelItemCount(), 2);
  ASSERT_TRUE(C().moreButton->isEnabled());

  C().moreButton->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->Query().Running(); }, 10000));
  EXPECT_EQ(Pane(0), Utf8ToAnsi("状态：完成"));
  EXPECT_EQ(C().resultList->topLevelItemCount(), 4);
  std::vector<std::string> pages;  // the result pages asked for, in order
  for (const test::RawRequest& request : server_.requests()) {
    if (request.target.find("word=stall") != std::string::npos) pages.push_back(request.target);
  }
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_TRUE(pages[2].ends_with("&pn=20")) << pages[2];
}

}  // namespace
}  // namespace quenlit
