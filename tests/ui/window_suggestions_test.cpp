// Keyword suggestions in the window, from a loopback HTTPS server standing in
// for the suggestion service.

#include <gtest/gtest.h>

#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <set>
#include <string>
#include <vector>

#include "text/encoding.h"
#include "ui/window_fixture.h"

namespace quenlit {
namespace {

using test::Q;

class WindowSuggestionsTest : public test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    server_.http().Get("/seg/su", [this](const httplib::Request& req, httplib::Response& res) {
      const std::string keyword = req.get_param_value("wd");  // UTF-8 on the wire
      {
        std::lock_guard lock(mutex_);
        asked_.push_back(keyword);
      }
      if (keyword == "slow") HoldReply();
      if (keyword.starts_with("held")) {
        std::unique_lock lock(mutex_);
        heldReleased_.wait_for(lock, std::chrono::seconds(10),
                               [&] { return released_.contains(keyword); });
      }
      std::string reply = "window.baidu.sug({q:\"" + keyword + "\",p:false,s:[]});";
      if (keyword == "手机")
        reply = R"(window.baidu.sug({q:"手机",p:false,s:["手机壳","手机号"]});)";
      if (keyword == "手机号") {
        reply = R"(window.baidu.sug({q:"手机号",p:false,s:["手机号码","手机号查询"]});)";
      }
      if (keyword == "held1")
        reply = R"(window.baidu.sug({q:"held1",p:false,s:["old one","old two"]}))";
      if (keyword == "utf8") {
        res.set_content(R"(window.baidu.sug({q:"utf8",p:false,s:["百度知道","百度地图"]});)",
                        "text/javascript; charset=utf-8");
        return;
      }
      if (keyword == "html") reply = R"(<!DOCTYPE html><html><title>百度一下</title>"a","b")";
      if (keyword == "verify") {
        reply = R"(<html><title>百度安全验证</title><script>var a="手机壳",b="手机号";</script>)";
      }
      if (keyword == "json") reply = R"({"errno":212361,"msg":"spam user","s":"x"})";
      if (keyword == "gbk") reply = R"({"q":"gbk","g":[{"q":"百度知道"},{"q":"百度文库"}]})";
      res.set_content(Utf8ToAnsi(reply), "text/javascript");
    });
    OpenWindow();
  }

  void TypeKeyword(const char* utf8) { TypeChinese(C().keywordBox, utf8); }

  QStringList Items() {
    QStringList items;
    for (int i = 0; i < C().suggestionList->count(); ++i)
      items << C().suggestionList->item(i)->text();
    return items;
  }

  bool Asked(const char* keyword) {
    std::lock_guard lock(mutex_);
    return std::find(asked_.begin(), asked_.end(), keyword) != asked_.end();
  }

  // Waits until the list shows `items` (shown) or is hidden and empty.
  bool ListBecomes(const QStringList& items, bool shown) {
    return QTest::qWaitFor(
        [&] { return C().suggestionList->isVisible() == shown && Items() == items; }, 5000);
  }

  // Lets the held request for `keyword` ("held...") answer.
  void Release(const std::string& keyword) {
    {
      std::lock_guard lock(mutex_);
      released_.insert(keyword);
    }
    heldReleased_.notify_all();
  }

  int AskedCount() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(asked_.size());
  }

  std::vector<std::string> asked_;
  std::set<std::string> released_;
  std::condition_variable heldReleased_;

  void TearDown() override {
    Release("held1");
    Release("held2");
    WindowFixture::TearDown();
  }
};

TEST_F(WindowSuggestionsTest, TypingShowsSuggestionsAndPickingOneFetchesItsOwn) {
  TypeKeyword("手机");
  ASSERT_TRUE(ListBecomes({Q("手机壳"), Q("手机号")}, true)) << Items().join(',').toStdString();
  EXPECT_TRUE(Asked("手机"));
  // The list opens under the keyword box, above the result list.
  EXPECT_EQ(C().suggestionList->x(), C().topBar->x() + C().keywordBox->x());

  const QPoint second = C().suggestionList->visualItemRect(C().suggestionList->item(1)).center();
  QTest::mouseClick(C().suggestionList->viewport(), Qt::LeftButton, {}, second);
  ASSERT_TRUE(QTest::qWaitFor([&] { return C().keywordBox->text() == Q("手机号"); }, 5000));
  ASSERT_TRUE(ListBecomes({Q("手机号码"), Q("手机号查询")}, true))
      << Items().join(',').toStdString();

  // The arrow key walks into the list, Enter picks.
  C().keywordBox->setFocus();
  QTest::keyClick(C().keywordBox, Qt::Key_Down);
  EXPECT_TRUE(C().suggestionList->hasFocus());
  QTest::keyClick(C().suggestionList, Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return C().keywordBox->text() == Q("手机号码"); }, 5000));
  // Typing goes on where the pick left off.
  EXPECT_TRUE(C().keywordBox->hasFocus());
  EXPECT_EQ(C().keywordBox->cursorPosition(), C().keywordBox->text().size());
}

TEST_F(WindowSuggestionsTest, EscapeClosesTheListAndKeepsTheKeyword) {
  TypeKeyword("手机");
  ASSERT_TRUE(ListBecomes({Q("手机壳"), Q("手机号")}, true));
  QTest::keyClick(C().keywordBox, Qt::Key_Down);
  ASSERT_TRUE(C().suggestionList->hasFocus());
  QTest::keyClick(C().suggestionList, Qt::Key_Escape);
  EXPECT_FALSE(C().suggestionList->isVisible());
  EXPECT_TRUE(C().keywordBox->hasFocus());
  EXPECT_EQ(C().keywordBox->text(), Q("手机"));
}

TEST_F(WindowSuggestionsTest, AReplyWithOneQuotedStringHidesTheList) {
  TypeKeyword("手机");
  ASSERT_TRUE(ListBecomes({Q("手机壳"), Q("手机号")}, true));
  C().keywordBox->clear();
  QTest::keyClicks(C().keywordBox, "xyz");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Asked("xyz"); }, 5000));
  EXPECT_TRUE(ListBecomes({}, false));
  EXPECT_EQ(C().keywordBox->text(), QStringLiteral("xyz"));
}

// Only the service's shapes fill the list, each read in the charset it
// declares; any other reply puts a shown list away.
TEST_F(WindowSuggestionsTest, TheReplysShapeAndCharsetDecideTheList) {
  const struct {
    const char* keyword;
    QStringList items;
    bool shown;
  } cases[] = {
      {"utf8", {Q("百度知道"), Q("百度地图")}, true},  // declared in the header
      {"html", {}, false},
      {"verify", {}, false},
      {"json", {}, false},
      {"gbk", {Q("百度知道"), Q("百度文库")}, true},  // nothing declared
  };
  for (const auto& c : cases) {
    C().keywordBox->setText(Q("手机"));
    ASSERT_TRUE(ListBecomes({Q("手机壳"), Q("手机号")}, true)) << c.keyword;
    C().keywordBox->setText(c.keyword);
    EXPECT_TRUE(ListBecomes(c.items, c.shown))
        << c.keyword << ": " << Items().join(',').toStdString();
  }
}

TEST_F(WindowSuggestionsTest, PressingOnTheResultListPutsTheListAway) {
  TypeKeyword("手机");
  ASSERT_TRUE(ListBecomes({Q("手机壳"), Q("手机号")}, true));
  QTest::mousePress(C().resultList->viewport(), Qt::LeftButton, {}, QPoint(100, 300));
  EXPECT_TRUE(C().suggestionList->isHidden());
  EXPECT_EQ(C().suggestionList->count(), 0);
  QTest::mouseRelease(C().resultList->viewport(), Qt::LeftButton, {}, QPoint(100, 300));
}

// Typing on while a request is under way: its reply, for the older keyword,
// leaves the list alone, and one request for the newer keyword follows it.
// A newer keyword's request goes out while an older one is still held; the
// older reply, abandoned, never fills the list.
TEST_F(WindowSuggestionsTest, ANewerKeywordNeverWaitsForAnOlderOne) {
  C().keywordBox->setText("held1");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Asked("held1"); }, 5000));
  C().keywordBox->setText("held2");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Asked("held2"); }, 5000));
  Release("held1");
  QTest::qWait(200);
  EXPECT_TRUE(Items().empty()) << Items().join(',').toStdString();
  EXPECT_TRUE(C().suggestionList->isHidden());
  Release("held2");
  QTest::qWait(200);
  EXPECT_EQ(AskedCount(), 2);
}

// A reply that comes after the query started never reopens the list.
TEST_F(WindowSuggestionsTest, StartingAQueryDropsThePendingReply) {
  C().keywordBox->setText("held1");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Asked("held1"); }, 5000));
  QTest::mouseClick(C().queryButton, Qt::LeftButton);
  Release("held1");
  // Not even for a moment: the query's later texts would hide it again.
  EXPECT_FALSE(QTest::qWaitFor([&] { return C().suggestionList->isVisible(); }, 500));
  EXPECT_TRUE(Items().empty()) << Items().join(',').toStdString();
}

TEST_F(WindowSuggestionsTest, AnEmptyKeywordHidesTheListWithoutARequest) {
  TypeKeyword("手机");
  ASSERT_TRUE(ListBecomes({Q("手机壳"), Q("手机号")}, true));
  const int asked = AskedCount();
  C().keywordBox->clear();
  EXPECT_TRUE(ListBecomes({}, false));
  QTest::qWait(200);
  EXPECT_EQ(AskedCount(), asked);
}

TEST_F(WindowSuggestionsTest, TheResultListLosingFocusPutsTheListAway) {
  TypeKeyword("手机");
  ASSERT_TRUE(ListBecomes({Q("手机壳"), Q("手机号")}, true));
  C().resultList->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return C().resultList->hasFocus(); }, 2000));
  EXPECT_TRUE(C().suggestionList->isVisible()) << "taking the focus alone keeps it";
  C().keywordBox->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !C().resultList->hasFocus(); }, 2000));
  EXPECT_TRUE(C().suggestionList->isHidden());
  EXPECT_EQ(C().suggestionList->count(), 0);
}

// Keys held down: 10,000 changes faster than the pause. No handler runs
// inside another's event loop, and the pause after them makes one request.
TEST_F(WindowSuggestionsTest, TenThousandChangesMakeOneRequestAfterThePause) {
  const int level = QThread::currentThread()->loopLevel();
  int deepest = level;
  QObject::connect(
      C().keywordBox, &QLineEdit::textChanged, window_.get(),
      [&] { deepest = std::max(deepest, QThread::currentThread()->loopLevel()); },
      Qt::QueuedConnection);
  for (int i = 0; i < 10'000; ++i) {
    C().keywordBox->setText(QStringLiteral("k%1").arg(i));
    if (i % 50 == 0) QCoreApplication::processEvents();
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return Asked("k9999"); }, 5000));
  QTest::qWait(300);
  EXPECT_EQ(deepest, level) << "a handler ran in a nested event loop";
  std::lock_guard lock(mutex_);
  EXPECT_EQ(asked_, std::vector<std::string>{"k9999"});
}

TEST_F(WindowSuggestionsTest, ClosingAbandonsAFetchUnderWay) {
  // The close comes once the request is at the server, while the handler
  // waits for the reply handling events.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [this] {
    if (Asked("slow")) window_->close();
  });
  closer.start(10);
  const auto start = std::chrono::steady_clock::now();
  QTest::keyClicks(C().keywordBox, "slow");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->isVisible(); }, 5000));
  EXPECT_TRUE(Asked("slow"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace quenlit
