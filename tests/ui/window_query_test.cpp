// A whole query through the window against a loopback HTTPS server standing
// in for the questions-and-answers site.

#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "support/decimal_comma_locale.h"
#include "text/encoding.h"
#include "ui/window_query_fixture.h"

namespace quenlit {
namespace {

using test::Q;
using test::Fragments;
using test::WindowQueryTest;

TEST_F(WindowQueryTest, AQueryFillsTheListAndThePanesAndADoubleClickShowsAnotherRow) {
  PickAnswersSource();
  EXPECT_EQ(ShownRequest(C(), window_->Sources()).row.searchAddress,
            "https://" + host_ + "/search?ct=17&pn=0&tn=ikaslist&rn=10&fr=wwwt&word=");
  TypeChinese(C().keywordBox, "手机");
  QTest::mouseClick(C().queryButton, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->Query().Running(); }, 10000));
  EXPECT_EQ(Pane(0), Utf8ToAnsi("状态：完成")) << AnsiToUtf8(Pane(1));
  EXPECT_TRUE(C().queryButton->isEnabled());
  EXPECT_EQ(AnsiToUtf8(Pane(1)).rfind("处理耗时：", 0), 0u) << AnsiToUtf8(Pane(1));

  QTreeWidget* list = C().resultList;
  ASSERT_EQ(list->topLevelItemCount(), 3);
  EXPECT_EQ(list->topLevelItem(0)->text(0), Q("[手机] 套怎么选"));
  EXPECT_EQ(list->topLevelItem(0)->text(1), Q("选『手机』套要看材质和{尺寸}"));
  EXPECT_EQ(list->topLevelItem(2)->text(0), Q("第三个问题"));
  EXPECT_EQ(list->currentItem(), list->topLevelItem(0));

  using Runs = std::vector<std::pair<QString, bool>>;
  EXPECT_EQ(Fragments(*C().questionPane), (Runs{{Q("手机"), true}, {Q(" 套怎么选"), false}}));
  EXPECT_EQ(Fragments(*C().answerPane),
            (Runs{{Q("选"), false}, {Q("手机"), true}, {Q("套要看材质和{尺寸}"), false}}));

  // Double-click the second row: press, release, double-click, release.
  const QPoint row = list->visualItemRect(list->topLevelItem(1)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row);
  EXPECT_EQ(C().questionPane->toPlainText(), Q("旧手机回收价格"));
  EXPECT_EQ(Fragments(*C().answerPane),
            (Runs{{Q("可以去"), false}, {Q("官方"), true}, {Q("回收"), false}}));
  EXPECT_EQ(window_->Query().SelectedRow(), 2);

  QTest::mouseClick(C().viewOriginalButton, Qt::LeftButton);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].toString().toStdString(), "https://" + host_ + "/question/222.html");

  // What a person sees: Chinese text, the red emphasis, the status texts.
  // Saved beside the test program, in the build directory.
  const QString screenshot = QCoreApplication::applicationDirPath() + "/window_after_query.png";
  EXPECT_TRUE(window_->grab().save(screenshot)) << screenshot.toStdString();
}

// A keyboard user: the keyword box has the focus at open; the arrows show
// each row in the panes; Enter shows it as a double-click does; Ctrl+Enter
// opens the row shown; Ctrl+L and F6 return to the keyword box.
TEST_F(WindowQueryTest, TheKeyboardReachesEveryRow) {
  EXPECT_TRUE(C().keywordBox->hasFocus());
  PickAnswersSource();
  C().keywordBox->setFocus();
  TypeChinese(C().keywordBox, "手机");
  QTest::keyClick(C().keywordBox, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->Query().Running(); }, 10000));
  QTreeWidget* list = C().resultList;
  ASSERT_EQ(list->topLevelItemCount(), 3);

  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(C().questionPane->toPlainText(), Q("旧手机回收价格"));
  EXPECT_EQ(window_->Query().SelectedRow(), 2);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(C().questionPane->toPlainText(), Q("第三个问题"));
  QTest::keyClick(list, Qt::Key_Return, Qt::ControlModifier);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].toString().toStdString(), "https://" + host_ + "/question/333.html");

  // Enter shows the current row even when the panes were changed meanwhile.
  C().questionPane->clear();
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(C().questionPane->toPlainText(), Q("第三个问题"));

  // From the list or from the keyword box itself, the whole keyword is
  // selected: typing replaces it.
  for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::Key_F6)}) {
    for (QWidget* from : std::initializer_list<QWidget*>{list, C().keywordBox}) {
      from->setFocus();
      C().keywordBox->end(false);
      QTest::keySequence(window_.get(), keys);
      EXPECT_TRUE(C().keywordBox->hasFocus()) << keys.toString().toStdString();
      EXPECT_EQ(C().keywordBox->selectedText(), Q("手机")) << keys.toString().toStdString();
    }
  }
}

// A failed query leaves nothing of the one before in the panes.
TEST_F(WindowQueryTest, AFailedQueryShowsThePanesAsAtStart) {
  PickAnswersSource();
  C().pageRadios[0]->click();
  TypeChinese(C().keywordBox, "手机");
  QTest::keyClick(C().keywordBox, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->Query().Running(); }, 10000));
  ASSERT_EQ(C().questionPane->toPlainText(), Q("手机 套怎么选"));
  C().keywordBox->setText("none");
  QTest::keyClick(C().keywordBox, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->Query().Running(); }, 10000));
  ASSERT_EQ(Pane(0), Utf8ToAnsi("状态：失败"));
  EXPECT_EQ(C().questionPane->toPlainText(), Q("问题："));
  EXPECT_EQ(C().answerPane->toPlainText(), Q("回答："));
  EXPECT_EQ(window_->Query().SelectedRow(), 0);
}

// The window's own verification hosts decide what counts as a block.
TEST_F(WindowQueryTest, ARedirectToTheGivenVerificationHostIsABlock) {
  PickAnswersSource();
  C().pageRadios[0]->click();
  C().keywordBox->setText("verify");
  QTest::keyClick(C().keywordBox, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->Query().Running(); }, 10000));
  EXPECT_EQ(Pane(0), Utf8ToAnsi("状态：失败"));
  EXPECT_EQ(Pane(1).rfind(Utf8ToAnsi("查询失败，站点要求安全验证（"), 0), 0u)
      << AnsiToUtf8(Pane(1));
}

// The web search lists today's result pages by its layout; a card's own
// target opens as it is. A large page without results hints at a changed
// layout in pane 1, as the command line does.
TEST_F(WindowQueryTest, TheWebSearchListsTodaysPagesAndALargeEmptyPageHintsAtALayout) {
  C().sourceCombo->setFocus();
  for (int i = 0; i < 4; ++i) QTest::keyClick(C().sourceCombo, Qt::Key_Down);
  ASSERT_EQ(C().sourceCombo->currentIndex(), 4);
  C().pageRadios[0]->click();
  C().keywordBox->setText("Hello");
  QTest::keyClick(C().keywordBox, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->Query().Running(); }, 10000));
  EXPECT_EQ(Pane(0), Utf8ToAnsi("状态：完成")) << AnsiToUtf8(Pane(1));
  QTreeWidget* list = C().resultList;
  ASSERT_EQ(list->topLevelItemCount(), 3);
  EXPECT_EQ(list->topLevelItem(0)->text(0), Q("[Hello] 文档"));
  EXPECT_EQ(list->topLevelItem(1)->text(1), Q("摘要"));
  EXPECT_EQ(list->topLevelItem(2)->text(0), Q("第三条"));
  EXPECT_EQ(C().questionPane->toPlainText(), Q("Hello 文档"));
  QTest::mouseClick(C().viewOriginalButton, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !opened_.empty(); }, 10000));
  EXPECT_EQ(opened_[0].toString().toStdString(), "https://docs.example.com/hello");

  C().sourceCombo->setFocus();
  for (int i = 0; i < 3; ++i) QTest::keyClick(C().sourceCombo, Qt::Key_Up);
  ASSERT_EQ(C().sourceCombo->currentIndex(), 1);
  C().keywordBox->setText("large");
  QTest::keyClick(C().keywordBox, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->Query().Running(); }, 10000));
  EXPECT_EQ(AnsiToUtf8(Pane(1)),
            "查询失败，您可以尝试更改搜索词~（页面比通常的无结果页大，站点的页面布局可能已改变）");
}

// Qt's start-up adopts the environment's number format; the elapsed time keeps its point.
TEST_F(WindowQueryTest, TheElapsedTimeHasAPointUnderADecimalCommaLocale) {
  test::DecimalCommaLocale locale;
  ASSERT_TRUE(locale.active()) << locale.error();
  PickAnswersSource();
  TypeChinese(C().keywordBox, "手机");
  QTest::mouseClick(C().queryButton, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->Query().Running(); }, 10000));
  const std::string elapsed = AnsiToUtf8(Pane(1));
  EXPECT_TRUE(
      std::regex_match(elapsed, std::regex("处理耗时：[0-9]+(\\.[0-9]+)?秒，共列出[0-9]+条结果")))
      << elapsed;
}

// A title and an abstract of a megabyte each: the list and the panes show
// their first 4 kB and an ellipsis.
TEST_F(WindowQueryTest, MegabyteTextsAreCutInTheListAndThePanes) {
  PickAnswersSource();
  C().pageRadios[0]->click();
  C().keywordBox->setText("huge");
  QTest::mouseClick(C().queryButton, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->Query().Running(); }, 30000));
  EXPECT_EQ(Pane(0), Utf8ToAnsi("状态：完成")) << AnsiToUtf8(Pane(1));
  const QString shown = QString(4096, 'x') + Q("…");
  QTreeWidget* list = C().resultList;
  ASSERT_EQ(list->topLevelItemCount(), 1);
  EXPECT_EQ(list->topLevelItem(0)->text(0), shown);
  EXPECT_EQ(list->topLevelItem(0)->text(1), shown);
  EXPECT_EQ(C().questionPane->toPlainText(), shown);
  EXPECT_EQ(C().answerPane->toPlainText(), shown);
  // The results keep the whole texts.
  EXPECT_EQ(window_->Query().Engine().ResultAt(0)->title.size(), 1'000'000u);
}

TEST_F(WindowQueryTest, EnterInTheKeywordBoxStartsAQueryAndClosingCancelsIt) {
  PickAnswersSource();
  QTest::keyClicks(C().keywordBox, "slow");
  QTest::keyClick(C().keywordBox, Qt::Key_Return);
  EXPECT_FALSE(C().queryButton->isEnabled());
  EXPECT_EQ(Pane(0), Utf8ToAnsi("状态：处理中..."));
  ASSERT_TRUE(QTest::qWaitFor(
      [this] {
        std::lock_guard lock(mutex_);
        return slowArrived_;
      },
      10000));
  // A second Enter while the query runs starts nothing.
  QTest::keyClick(C().keywordBox, Qt::Key_Return);
  int searches = 0;
  for (const auto& request : server_.requests())
    searches += request.target.rfind("/search", 0) == 0;
  EXPECT_EQ(searches, 1);

  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(window_->close());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_FALSE(window_->Query().Running());
  EXPECT_FALSE(window_->isVisible());
  // The cancelled query wrote nothing more.
  EXPECT_EQ(Pane(0), Utf8ToAnsi("状态：处理中..."));
}

}  // namespace
}  // namespace quenlit
