// A whole query through the window against a loopback HTTPS server standing
// in for the questions-and-answers site.

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/qt/qt_text.h"
#include "support/decimal_comma_locale.h"
#include "text/encoding.h"
#include "ui/opening_state.h"
#include "ui/window_fixture.h"

namespace quenlit {
namespace {

using test::Q;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Two result pages of the questions-and-answers source, code page 936.
constexpr const char* kPage1 =
    "<dl><dt><a href=\"https://HOST/question/111.html?fr=iks\" "
    "class=\"ti\"><em>手机</em>&nbsp;套怎么选</a></dt>\n"
    "<dd><i>答：</i>选<em>手机</em>套要看材质和{尺寸}</dd></dl>\n"
    "<dl><dt><a href=\"https://HOST/question/222.html?fr=iks\" "
    "class=\"ti\">旧<em>手机</em>回收价格</a></dt>\n"
    "<dd><i>答：</i>可以去<em>官方</em>回收</dd></dl>\n";
constexpr const char* kPage2 =
    "<dl><dt><a href=\"https://HOST/question/333.html?fr=iks\" class=\"ti\">第三个问题</a></dt>\n"
    "<dd><i>答：</i>第三个回答</dd></dl>\n";

// A web search page of today's shapes, which its patterns do not match:
// a card with its target, an organic result, a card of the 2026 shape.
constexpr const char* kWebPage =
    "<html><body><div class=\"result-op c-container\" mu=\"https://docs.example.com/hello\">"
    "<h3 class=\"t\"><a href=\"http://HOST/link?url=A\"><em>Hello</em> 文档</a></h3>"
    "<div class=\"c-abstract\">用法</div></div>\n"
    "<div class=\"result c-container\"><h3 class=\"t\"><a href=\"http://HOST/link?url=B\">"
    "第二条</a></h3><div class=\"c-abstract\">摘要</div></div>\n"
    "<div class=\"c-container\" tpl=\"www_index\"><div class=\"cosc-title_1\">"
    "<a href=\"http://HOST/link?url=C\">第三条</a></div>"
    "<span class=\"summary-text_2\">新样式</span></div></body></html>";

// Each fragment of a pane's document: its text and whether it is red.
std::vector<std::pair<QString, bool>> Fragments(const QTextEdit& pane) {
  std::vector<std::pair<QString, bool>> fragments;
  const QTextBlock block = pane.document()->begin();
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextCharFormat format = it.fragment().charFormat();
    // Red, in the shade the pane's base needs.
    const bool red = format.foreground().style() != Qt::NoBrush &&
                     format.foreground().color().hsvHue() == 0 &&
                     format.foreground().color().hsvSaturation() > 100;
    if (!it.fragment().text().isEmpty()) fragments.emplace_back(it.fragment().text(), red);
  }
  return fragments;
}

class WindowQueryTest : public test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    server_.http().Get("/search", [this](const httplib::Request& req, httplib::Response& res) {
      if (req.get_param_value("word") == "huge") {
        // One result whose title and abstract are a megabyte each.
        const std::string mega(1'000'000, 'x');
        res.set_content("<dl><dt><a href=\"https://h/question/1.html?fr=iks\" class=\"ti\">" +
                            mega + "</a></dt>\n<dd><i>" + Utf8ToAnsi("答：") + "</i>" + mega +
                            "</dd></dl>\n",
                        "text/html");
        return;
      }
      if (req.get_param_value("word") == "large") {
        res.set_content(std::string(100 * 1024, 'x'), "text/html");
        return;
      }
      if (req.get_param_value("word") == "verify") {
        res.status = 302;
        res.set_header("Location", "https://" + verificationHost_ + "/static/captcha/tuxing.html");
        return;
      }
      if (req.get_param_value("word") == "none") {
        res.set_content("<html>nothing here</html>", "text/html");
        return;
      }
      if (req.get_param_value("word") == "slow") {
        {
          std::lock_guard lock(mutex_);
          slowArrived_ = true;
        }
        HoldReply();
      }
      const bool second = req.has_param("pn") && req.get_param_value("pn", 1) == "10";
      if (second && req.get_param_value("word") == "stall") {
        {
          std::lock_guard lock(mutex_);
          stallArrived_ = true;
        }
        HoldReply();
      }
      res.set_content(Replaced(Utf8ToAnsi(second ? kPage2 : kPage1), "HOST", host_), "text/html");
    });
    server_.http().Get("/s", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(Replaced(kWebPage, "HOST", host_), "text/html; charset=utf-8");
    });
    server_.http().Get("/seg/su", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("[]", "text/javascript");
    });
    // The loopback server under another name stands in for a verification host.
    verificationHost_ = "localhost:" + std::to_string(server_.port());
    hosts_.VerificationHosts = {verificationHost_};
    OpenWindow();
    window_->RowActions().SetAddressOpener([this](const QUrl& url) { opened_.push_back(url); });
  }

  Text Pane(int pane) { return ToText((pane == 0 ? C().statePane : C().progressPane)->text()); }

  bool StallArrives() {
    return QTest::qWaitFor(
        [this] {
          std::lock_guard lock(mutex_);
          return stallArrived_;
        },
        10000);
  }

  void PickAnswersSource() {
    C().sourceCombo->setFocus();
    QTest::keyClick(C().sourceCombo, Qt::Key_Down);  // the user picks item 1
    ASSERT_EQ(C().sourceCombo->currentIndex(), 1);
  }

  std::string verificationHost_;
  std::vector<QUrl> opened_;
  bool slowArrived_ = false;
  bool stallArrived_ = false;
};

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

  C().pageRadios[1]->click();  // two pages, the second stalls
  C().keywordBox->setText("stall");
  QTest::keyClick(C().keywordBox, Qt::Key_Return);
  ASSERT_TRUE(StallArrives());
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

}  // namespace
}  // namespace quenlit
