// The window opens connections when the user starts typing, never before:
// the sources on one loopback server, the suggestion service on another.

#include <gtest/gtest.h>

#include <QTest>
#include <string>

#include "text/encoding.h"
#include "ui/window_fixture.h"

namespace quenlit {
namespace {

// Three servers keep the destinations apart, so that a connection count alone tells which one was
// warmed: server_ for the source first selected, suggest_ for suggestions and webSearch_ for the
// source at index 4.
class WindowWarmTest : public test::WindowFixture {
 protected:
  // The handlers and host names are in place before OpenWindow(), so the window never runs against
  // a host that is not set up yet.
  void SetUp() override {
    WindowFixture::SetUp();
    suggest_.http().Get("/seg/su", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(Utf8ToAnsi(R"(window.baidu.sug({q:"a",p:false,s:["ab","ac"]});)"),
                      "text/javascript");
    });
    server_.http().Get(".*", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><body>nothing here</body></html>", "text/html");
    });
    hosts_.SuggestHost = "127.0.0.1:" + std::to_string(suggest_.port());
    hosts_.WebSearchHost = "127.0.0.1:" + std::to_string(webSearch_.port());
    OpenWindow();
  }

  test::LoopbackServer suggest_{test::LoopbackServer::kHttps};
  test::LoopbackServer webSearch_{test::LoopbackServer::kHttps};  // the last source's site
};

TEST_F(WindowWarmTest, TypingOpensTheConnectionsTheFirstSuggestionAndQueryTake) {
  C().keywordBox->setFocus();
  // A connection that should not open cannot be waited for, so a stray one gets 300 ms to show
  // itself.
  QTest::qWait(300);
  EXPECT_EQ(server_.connection_count(), 0) << "nothing opens before the user types";
  EXPECT_EQ(suggest_.connection_count(), 0);

  QTest::keyClicks(C().keywordBox, "a");
  // The source's connection opens with no request to come yet.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server_.connection_count() == 1; }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return C().suggestionList->isVisible(); }, 5000));
  EXPECT_EQ(suggest_.connection_count(), 1) << "the suggestion went on the warm connection";
  // With no request recorded, the one connection counted above must come from typing and not from
  // a query.
  EXPECT_TRUE(server_.requests().empty());

  C().pageRadios[0]->click();  // one page: no connections held for more
  QTest::keyClick(C().keywordBox, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->Query().Running(); }, 10000));
  EXPECT_EQ(server_.requests().size(), 1u);
  EXPECT_EQ(server_.connection_count(), 1) << "the query went on the warm connection";
}

TEST_F(WindowWarmTest, ChoosingASourceWarmsItsSiteOnlyOnceTheUserHasTyped) {
  C().sourceCombo->setCurrentIndex(4);
  QTest::qWait(300);
  EXPECT_EQ(webSearch_.connection_count(), 0);
  // Going back to index 0 before typing makes the typing warm server_, so webSearch_ still stands
  // at zero for the last step.
  C().sourceCombo->setCurrentIndex(0);

  QTest::keyClicks(C().keywordBox, "a");
  ASSERT_TRUE(QTest::qWaitFor([&] { return server_.connection_count() == 1; }, 5000));
  // No key is pressed after this: the change of source alone has to open the connection.
  C().sourceCombo->setCurrentIndex(4);
  EXPECT_TRUE(QTest::qWaitFor([&] { return webSearch_.connection_count() == 1; }, 5000));
}

}  // namespace
}  // namespace quenlit
