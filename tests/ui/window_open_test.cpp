// Opening a web search result's page: its link is resolved by a request to
// the site, which here stalls, and the window must not wait for it.

#include <gtest/gtest.h>

#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <string>
#include <vector>

#include "text/encoding.h"
#include "ui/window_fixture.h"

namespace quenlit {
namespace {

using test::Q;

constexpr int kWebSearchItem = 4;
constexpr const char* kTarget = "https://www.example.com/target";

class WindowOpenTest : public test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    server_.http().Get("/s", [this](const httplib::Request&, httplib::Response& res) {
      std::string page;
      for (const char* id : {"STALL", "OTHER"}) {
        const std::string link = host_ + "/link?url=" + id;
        page += "<div class=\"c-abstract\">abstract " + std::string(id) +
                "</div><div class=\"f13\"><a href=\"http://" + link +
                "\" class=\"c-showurl\">x</a><div class=\"c-tools\" data-tools='{\"title\":\"" +
                id + "\",\"url\":\"https://" + link + "\"}'></div></div>\n";
      }
      res.set_content(page, "text/html; charset=utf-8");
    });
    server_.http().Get("/link", [this](const httplib::Request& req, httplib::Response& res) {
      if (req.get_param_value("url") == "OTHER") {
        res.status = 404;  // a link that leads nowhere
        return;
      }
      std::unique_lock lock(mutex_);
      ++linkRequests_;
      linkReleased_.wait_for(lock, std::chrono::seconds(10), [this] { return linkRelease_; });
      res.status = 302;
      res.set_header("Location", kTarget);
    });
    server_.http().Get("/seg/su", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("window.baidu.sug({q:\"q\",p:false,s:[]});", "text/javascript");
    });
    OpenWindow();
    window_->RowActions().SetAddressOpener([this](const QUrl& url) { opened_.push_back(url); });
    C().sourceCombo->setFocus();
    for (int i = 0; i < kWebSearchItem; ++i) QTest::keyClick(C().sourceCombo, Qt::Key_Down);
    ASSERT_EQ(C().sourceCombo->currentIndex(), kWebSearchItem);
    C().pageRadios[0]->click();
    C().keywordBox->setText("q");
    QTest::keyClick(C().keywordBox, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->Query().Running(); }, 10000));
    ASSERT_EQ(C().resultList->topLevelItemCount(), 2) << C().progressPane->text().toStdString();
    ASSERT_EQ(window_->Query().SelectedRow(), 1);
  }

  void TearDown() override {
    ReleaseLink();
    WindowFixture::TearDown();
  }

  void ReleaseLink() {
    {
      std::lock_guard lock(mutex_);
      linkRelease_ = true;
    }
    linkReleased_.notify_all();
  }

  int LinkRequests() {
    std::lock_guard lock(mutex_);
    return linkRequests_;
  }

  QAction* OpenAction() {
    for (QAction* action : C().resultList->actions()) {
      if (action->text() == Q("打开原文")) return action;
    }
    return nullptr;
  }

  std::vector<QUrl> opened_;
  int linkRequests_ = 0;
  bool linkRelease_ = false;
  std::condition_variable linkReleased_;
};

// While the link waits on the site the window turns its event loop, and the
// other ways to open a page are ignored until the first one has opened.
TEST_F(WindowOpenTest, ResolvingALinkLeavesTheWindowResponsive) {
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(0);

  const auto start = std::chrono::steady_clock::now();
  QTest::mouseClick(C().viewOriginalButton, Qt::LeftButton);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return LinkRequests() == 1; }, 5000));
  ticks = 0;
  QTest::qWait(200);
  EXPECT_GT(ticks, 10);
  C().keywordBox->setText("typed meanwhile");
  EXPECT_EQ(C().keywordBox->text(), QStringLiteral("typed meanwhile"));

  C().resultList->setFocus();
  QTest::keyClick(C().resultList, Qt::Key_Return, Qt::ControlModifier);
  ASSERT_NE(OpenAction(), nullptr);
  OpenAction()->trigger();
  QTest::mouseClick(C().viewOriginalButton, Qt::LeftButton);
  EXPECT_TRUE(window_->RowActions().Resolving());
  EXPECT_TRUE(opened_.empty());

  ReleaseLink();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !opened_.empty(); }, 5000));
  QTest::qWait(200);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].toString().toStdString(), kTarget);
  EXPECT_EQ(LinkRequests(), 1) << "the presses during the wait asked again";

  // Once it has opened, the next press resolves and opens again.
  OpenAction()->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return opened_.size() == 2; }, 5000));
  EXPECT_EQ(LinkRequests(), 2);
}

// A link that cannot be resolved opens nothing and says so.
TEST_F(WindowOpenTest, AnUnresolvedLinkOpensNothingAndSaysSo) {
  C().resultList->setCurrentItem(C().resultList->topLevelItem(1));
  ASSERT_EQ(window_->Query().SelectedRow(), 2);
  QTest::mouseClick(C().viewOriginalButton, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->RowActions().Resolving(); }, 5000));
  QTest::qWait(50);
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(C().progressPane->text().toStdString(), "无法打开原文：未能取得链接指向的地址");
}

// Closing the window during the wait neither waits for the site nor opens
// the page afterwards.
TEST_F(WindowOpenTest, ClosingWhileALinkResolvesReturnsPromptly) {
  C().resultList->setFocus();
  QTest::keyClick(C().resultList, Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return LinkRequests() == 1; }, 5000));
  const auto start = std::chrono::steady_clock::now();
  window_->close();
  QTest::qWait(300);
  EXPECT_TRUE(opened_.empty());
  window_.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
}  // namespace quenlit
