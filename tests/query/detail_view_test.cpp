// The detail panes and "查看原文" after real queries, and ResolveRedirect
// against a server that answers with redirects.

#include "query/detail_view.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "query/rich_text.h"
#include "support/tcp_listener.h"

namespace quenlit {
namespace {

using testing::G;

class DetailViewTest : public testing::EngineTest {
 protected:
  void DoubleClick(int row) {
    controls_.SetCurrentIndex(names::kResultList, row);
    engine_.OnResultDoubleClicked();
  }
};

TEST_F(DetailViewTest, DoubleClickShowsTheRowAndRemembersIt) {
  Query(0, 2, "手机");
  DoubleClick(2);
  EXPECT_EQ(controls_.RichText(names::kQuestionPane), ColouredRtf(G("#0旧#6手机#0怎么回收")));
  EXPECT_EQ(controls_.RichText(names::kAnswerPane),
            ColouredRtf(G("#0先备份 数据，再恢复出厂设置")));
  EXPECT_EQ(engine_.Store().SelectedRow(), 3);
  engine_.OnViewOriginalClicked();
  EXPECT_EQ(controls_.OpenedAddresses(),
            std::vector<Text>{"https://" + sites_.Host(0) + "/article/f00d4a12c3.html"});
}

TEST_F(DetailViewTest, NoCurrentRowShowsEmptyPanesAndOpensNothing) {
  engine_.OnViewOriginalClicked();
  EXPECT_TRUE(controls_.OpenedAddresses().empty()) << "before any result";
  Query(0, 1, "手机");
  controls_.DeleteAllRows(names::kResultList);  // no current row any more
  engine_.OnResultDoubleClicked();
  EXPECT_EQ(controls_.RichText(names::kQuestionPane), ColouredRtf("#0"));
  EXPECT_EQ(controls_.RichText(names::kAnswerPane), ColouredRtf("#0"));
  EXPECT_EQ(engine_.Store().SelectedRow(), 0);
  engine_.OnViewOriginalClicked();
  EXPECT_TRUE(controls_.OpenedAddresses().empty());
}

TEST_F(DetailViewTest, ARowWithoutAnAddressOpensNothing) {
  controls_.SetCurrentIndex(names::kSourceCombo, 0);
  engine_.SelectSource();
  controls_.SetText(names::kAddressPatternBox, R"re(<a href="/article(/3a.*?)")re");
  controls_.SetText(names::kKeywordBox, G("手机"));
  engine_.OnQueryClicked();
  engine_.WaitForQuery();
  ASSERT_EQ(engine_.Store().AddressCount(), 1);
  DoubleClick(1);
  engine_.OnViewOriginalClicked();
  EXPECT_TRUE(controls_.OpenedAddresses().empty());
  DoubleClick(0);
  engine_.OnViewOriginalClicked();
  EXPECT_EQ(controls_.OpenedAddresses().size(), 1u);
}

TEST_F(DetailViewTest, WebSearchOpensTheRedirectTargetAndOnlyWebAddresses) {
  Query(4, 1, "手机");
  engine_.OnViewOriginalClicked();  // row 0, selected by the query's end
  DoubleClick(1);
  engine_.OnViewOriginalClicked();
  DoubleClick(2);  // redirects to a local file
  engine_.OnViewOriginalClicked();
  EXPECT_EQ(controls_.OpenedAddresses(),
            (std::vector<Text>{test::FixtureSites::RedirectTarget("AAA"),
                               test::FixtureSites::RedirectTarget("BBB")}));
  // The source is read when the button is pressed: another source opens the
  // stored link itself.
  controls_.SetCurrentIndex(names::kSourceCombo, 1);
  engine_.OnViewOriginalClicked();
  EXPECT_EQ(controls_.OpenedAddresses().back(), engine_.Store().Address(3));
}

TEST_F(DetailViewTest, ResolveRedirectReadsTheLocationWithoutFollowingIt) {
  const std::string link = "https://" + sites_.Host(4) + "/link?url=";
  EXPECT_EQ(ResolveRedirect(link + "BBB"), test::FixtureSites::RedirectTarget("BBB"));
  EXPECT_EQ(ResolveRedirect("https://" + sites_.Host(4) + "/s?wd=x"), "") << "no redirect";
  const auto requests = sites_.server().requests().size();
  EXPECT_EQ(ResolveRedirect("file:///etc/passwd"), "");
  EXPECT_EQ(ResolveRedirect(""), "");
  EXPECT_EQ(sites_.server().requests().size(), requests) << "no request for a non-web address";
  const std::string refused = "https://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort());
  EXPECT_EQ(ResolveRedirect(refused + "/link?url=AAA"), "") << "a failed request";
}

}  // namespace
}  // namespace quenlit
