// The detail panes and "查看原文" after real queries, and ResolveRedirect
// against a server that answers with redirects.

#include "query/detail_view.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "query/extraction.h"
#include "query/rich_text.h"
#include "query/source_table.h"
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

// A "#" of the site's own shows as "#" in the panes, whichever way a source
// writes it, while the site's emphasis still colours.
TEST(DetailPanes, ShowTheSitesHashAsItIs) {
  const struct {
    int source;
    const char* page;  // UTF-8
  } cases[] = {
      {1, "<q>C# 与 <em>手机</em></q><a>#号 <em>C#</em></a><u>http://h/1</u>"},
      {4, "<q>#号 <em>C#</em>|C&#35; 与 <em>手机</em>|http://h/1</q><a>-</a><u>-</u>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    MemoryControls controls;
    SetOpeningState(controls);
    controls.SetCurrentIndex(names::kSourceCombo, c.source);
    controls.SetText(names::kQuestionPatternBox, c.source == kWebSearchSource
                                                     ? "<q>(.*?)\\|(.*?)\\|(.*?)</q>"
                                                     : "<q>(.*?)</q>");
    controls.SetText(names::kAnswerPatternBox, "<a>(.*?)</a>");
    controls.SetText(names::kAddressPatternBox, "<u>(.*?)</u>");
    ResultStore store;
    store.BeginQuery(0);
    const RegexSubject page(G(c.page));
    ASSERT_EQ(ExtractQuestions(controls, store, page), 1);
    ASSERT_EQ(ExtractAnswers(controls, store, page), 1);
    ASSERT_EQ(MatchAddresses(controls, store, page), 1);  // shows the first row
    EXPECT_EQ(controls.RichText(names::kQuestionPane),
              Text(kRtfHeader) + "\\cf0 C# " + G("与 ") + "\\cf6 " + G("手机") + "\\cf0 }");
    EXPECT_EQ(controls.RichText(names::kAnswerPane),
              Text(kRtfHeader) + "\\cf0 #" + G("号 ") + "\\cf6 C#\\cf0 }");
  }
}

TEST(OpenSelectedResult, OpensTheSiteAddressEncodedAndNeverAnotherHost) {
  const struct {
    const char* stored;
    const char* opened;  // nullptr: nothing opens
  } cases[] = {
      {"https://baike.baidu.com/item/New York", "https://baike.baidu.com/item/New%20York"},
      {"https://www.baidu.com@evil.example/login", nullptr},
      {"http://user:pass@host/", nullptr},
  };
  for (const auto& c : cases) {
    MemoryControls controls;
    controls.SetCurrentIndex(names::kSourceCombo, 2);
    ResultStore store;
    store.AppendAddress(c.stored);
    store.SetSelectedRow(1);
    OpenSelectedResult(controls, store);
    EXPECT_EQ(controls.OpenedAddresses(),
              c.opened ? std::vector<Text>{c.opened} : std::vector<Text>{})
        << c.stored;
  }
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
