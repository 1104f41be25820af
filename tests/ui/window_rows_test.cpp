// The result list's offers for its current row: tooltip, context menu and
// Ctrl+C, against a loopback server standing in for the questions-and-answers
// site.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <string>

#include "text/encoding.h"
#include "ui/window_fixture.h"

namespace quenlit {
namespace {

using test::Q;

// Runs the result list's row actions against a fake search page with two rows, 111 and 222. Set-up
// runs a query so that rows exist, and each test then picks a row and reads the outcome from the
// tooltip, the clipboard or the recorded addresses. The clipboard is shared and may be filled
// after a copy call has returned, so tests clear it first and wait for its text.
class WindowRowsTest : public test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // The handlers go in before the window opens and queries. Each link carries "?fr=iks", which
    // the expected addresses lack: ".../question/222.html?fr=iks" must come out as
    // ".../question/222.html".
    server_.http().Get("/search", [this](const httplib::Request&, httplib::Response& res) {
      std::string page;
      for (const char* id : {"111", "222"}) {
        page += "<dl><dt><a href=\"https://" + host_ + "/question/" + id +
                ".html?fr=iks\" class=\"ti\"><em>" + Utf8ToAnsi("问题") + "</em>" + id +
                "</a></dt>\n<dd><i>" + Utf8ToAnsi("答：") + "</i>" + id + "</dd></dl>\n";
      }
      res.set_content(page, "text/html");
    });
    server_.http().Get("/seg/su", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("[]", "text/javascript");
    });
    OpenWindow();
    // Recording the addresses here keeps the tests from opening a real browser.
    window_->RowActions().SetAddressOpener([this](const QUrl& url) { opened_.push_back(url); });
    QueryAnswersSource("q");
    ASSERT_EQ(C().resultList->topLevelItemCount(), 2);
    ASSERT_EQ(C().resultList->topLevelItem(1)->text(0),
              Q("[问题]222"));  // the copy leaves "[ ]" out
    QApplication::clipboard()->clear();
  }

  QString Address(const char* id) {
    return QString::fromStdString("https://" + host_ + "/question/" + id + ".html");
  }

  // Finds an action by its visible text and gives null when there is none, so callers assert
  // before they trigger it.
  QAction* Action(const char* text) {
    for (QAction* action : C().resultList->actions()) {
      if (action->text() == Q(text)) return action;
    }
    return nullptr;
  }

  bool ClipboardBecomes(const QString& text) {
    return QTest::qWaitFor([&] { return QApplication::clipboard()->text() == text; }, 5000);
  }

  std::vector<QUrl> opened_;
};

TEST_F(WindowRowsTest, TheTooltipShowsTheRowsAddress) {
  QWidget* viewport = C().resultList->viewport();
  // The item's rectangle is in viewport coordinates, so the event goes to the viewport and not to
  // the list itself.
  const QPoint at = C().resultList->visualItemRect(C().resultList->topLevelItem(1)).center();
  QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
  QCoreApplication::sendEvent(viewport, &help);
  EXPECT_EQ(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText().toStdString(),
            Address("222").toStdString());
}

TEST_F(WindowRowsTest, TheMenuAndCtrlCCopyAndOpenTheCurrentRow) {
  C().resultList->setCurrentItem(C().resultList->topLevelItem(1));
  struct Case {
    const char* action;
    QString clipboard;
  };
  for (const Case& c : {Case{"复制标题", Q("问题222")}, Case{"复制地址", Address("222")}}) {
    // Without this, text left by the case before could satisfy the wait.
    QApplication::clipboard()->clear();
    ASSERT_NE(Action(c.action), nullptr) << c.action;
    Action(c.action)->trigger();
    EXPECT_TRUE(ClipboardBecomes(c.clipboard))
        << c.action << " gave " << QApplication::clipboard()->text().toStdString();
  }

  QApplication::clipboard()->clear();
  C().resultList->setFocus();
  QTest::keySequence(C().resultList, QKeySequence::Copy);
  EXPECT_TRUE(ClipboardBecomes(Q("问题222\n") + Address("222")));

  ASSERT_NE(Action("打开原文"), nullptr);
  Action("打开原文")->trigger();
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].toString(), Address("222"));
}

// A second copy while the first address is being resolved is ignored.
TEST_F(WindowRowsTest, ACopyDuringAResolutionIsIgnored) {
  C().resultList->setCurrentItem(C().resultList->topLevelItem(0));
  window_->RowActions().Copy(false, true);
  ASSERT_TRUE(window_->RowActions().Resolving());
  // The current row moves while the first address is still being resolved; the copy must keep the
  // row it began with, 111.
  C().resultList->setCurrentItem(C().resultList->topLevelItem(1));
  window_->RowActions().Copy(true, true);
  EXPECT_TRUE(ClipboardBecomes(Address("111")));
  // Leaves time for a wrongly accepted second copy to overwrite the clipboard.
  QTest::qWait(100);
  EXPECT_EQ(QApplication::clipboard()->text(), Address("111"));
}

}  // namespace
}  // namespace quenlit
