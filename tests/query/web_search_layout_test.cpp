// The web search's result pages as served since 2021, which its patterns do
// not match: the row's layout lists them.

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "query/query_outcome.h"
#include "robustness/result_pages.h"

namespace quenlit {
namespace {

using testing::G;

constexpr int kWebSearch = 4;

struct Row {
  std::string_view title, abstract, address;
  bool opensAsIs;
};

class WebSearchLayoutTest : public testing::EngineTest {
 protected:
  void Serve(const std::string& file, int page = 1) {
    const std::string body = sites_.File(file, kWebSearch);
    ASSERT_FALSE(body.empty());
    sites_.AnswerPage(kWebSearch, page, [body](const httplib::Request&, httplib::Response& r) {
      r.set_content(body, "text/html; charset=utf-8");
    });
  }
  std::string Link(std::string_view key) const {
    return "http://" + sites_.Host(kWebSearch) + "/link?url=" + std::string(key);
  }
  void ExpectRows(const std::vector<Row>& expected) {
    const std::vector<Result> results = engine_.Results();
    ASSERT_EQ(results.size(), expected.size());
    ASSERT_EQ(events_.Rows().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(events_.Rows()[i].title, G(expected[i].title));
      EXPECT_EQ(events_.Rows()[i].abstract, G(expected[i].abstract));
      EXPECT_EQ(results[i].title, G(expected[i].title));
      const std::string address(expected[i].address);
      EXPECT_EQ(results[i].address,
                G(address.find("://") == std::string::npos ? Link(address) : address));
      EXPECT_EQ(results[i].addressOpensAsIs, expected[i].opensAsIs);
    }
    EXPECT_EQ(events_.States().back(), G("状态：完成"));
    ASSERT_FALSE(events_.Ends().empty());
    EXPECT_TRUE(events_.Ends().back().completed);
    EXPECT_EQ(events_.Ends().back().outcome.kind, OutcomeKind::kRowsFound);
  }
};

const std::vector<Row> k2021Rows = {
    {"[Hello]（英语单词）_百度百科", "[hello]是一个英语单词，用作问候语。",
     "https://baike.example.com/item/Hello/1", true},
    {"[Hello] World & 程序", "2021年3月1日 第一个程序打印 [Hello] World", "ORG2", false},
    {"[Hello] 的视频", "三段关于 [Hello] 的视频", "https://video.example.com/hello", true},
    {"<b> 不是标签 # 号", "摘要里的 &nbsp; 与 [HELLO]", "ORG6", false},
};

TEST_F(WebSearchLayoutTest, The2021ShapeListsCardsAndOrganicResultsOnceInPageOrder) {
  Serve("web2021_page.html");
  Query(kWebSearch, 1, "Hello");
  ExpectRows(k2021Rows);
  const std::vector<Result> results = engine_.Results();
  // The panes' texts take the site's emphasis as colour marks, "#" doubled.
  EXPECT_EQ(results[0].question, G("#6Hello#0（英语单词）_百度百科"));
  EXPECT_EQ(results[0].answer, G("#6hello#0是一个英语单词，用作问候语。"));
  EXPECT_EQ(results[3].question, G("<b> 不是标签 ## 号"));
  const std::vector<Text> progress = events_.Progress();
  EXPECT_NE(std::ranges::find(progress, G("查询到问题2：Hello World &amp; 程序")), progress.end());
}

TEST_F(WebSearchLayoutTest, The2026ShapeListsItsCards) {
  Serve("web2026_page.html");
  Query(kWebSearch, 1, "Hello");
  ExpectRows({
      {"[Hello] 文档", "[Hello] 的用法与示例", "https://docs.example.com/hello?a=1&b=2", true},
      {"你好，世界（[Hello]）", "程序员的第一行输出", "NEW2", false},
  });
}

TEST_F(WebSearchLayoutTest, AWholePageOfTodaysShapesGivesEachOfItsResults) {
  test::ResultPageShape shape;
  shape.source = kWebSearch;
  shape.host = sites_.Host(kWebSearch);
  shape.todaysShape = true;
  shape.size = 1300 * 1000;
  const std::string page = test::ResultPage(shape);
  ASSERT_GE(page.size(), shape.size);
  sites_.AnswerPage(kWebSearch, 1, [page](const httplib::Request&, httplib::Response& r) {
    r.set_content(page, "text/html");
  });
  Query(kWebSearch, 1, "关键词");
  const std::vector<Result> results = engine_.Results();
  ASSERT_EQ(results.size(), 10u);
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(k);
    const Result& result = results[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(result.title.rfind(G(test::ResultTitleWords(1, k) + " [关键词]"), 0), 0u)
        << AnsiToUtf8(result.title);
    EXPECT_NE(result.abstract.find(G("[关键词]")), std::string::npos)
        << AnsiToUtf8(result.abstract);
    EXPECT_EQ(result.address, test::TodaysResultAddress(shape.host, k));
  }
}

TEST_F(WebSearchLayoutTest, APageOfMoreThanAThousandResultsListsTheFirstThousandAndSaysSo) {
  std::string page = "<html><body>";
  for (int i = 0; i < 1005; ++i) {
    page += "<div class=\"c-container\"><h3><a href=\"http://e.example/" + std::to_string(i) +
            "\">t" + std::to_string(i) + "</a></h3></div>";
  }
  sites_.AnswerPage(kWebSearch, 1, [page](const httplib::Request&, httplib::Response& r) {
    r.set_content(page, "text/html; charset=utf-8");
  });
  Query(kWebSearch, 1, "Hello");
  ASSERT_EQ(events_.Rows().size(), 1000u);
  EXPECT_EQ(events_.Rows().back().title, "t999");
  EXPECT_NE(events_.Progress().back().find(G("（结果过多，只列出前1000条）")), std::string::npos);
}

TEST_F(WebSearchLayoutTest, EveryPageOfAQueryIsRead) {
  Serve("web2021_page.html", 1);
  Serve("web2026_page.html", 2);
  Query(kWebSearch, 2, "Hello");
  EXPECT_EQ(engine_.Results().size(), 6u);
  EXPECT_EQ(events_.Rows().back().title, G("你好，世界（[Hello]）"));
}

TEST_F(WebSearchLayoutTest, APageThePatternsMatchIsNotReadByTheLayout) {
  // The pattern-shaped fixture page holds c-container blocks too: the patterns' rows
  // stand, each once.
  Query(kWebSearch, 1, "手机");
  const std::vector<Result> byPatterns = engine_.Results();
  ASSERT_FALSE(byPatterns.empty());
  SearchRequest request = Request(kWebSearch, 1, "手机");
  request.row.layout.results = G("//h3");
  Query(request);
  EXPECT_EQ(engine_.Results(), byPatterns);
}

TEST_F(WebSearchLayoutTest, AVerificationPageIsNotReadByTheLayout) {
  const std::string body =
      "<html><head><title>百度安全验证</title></head><body>"
      "<div class='c-container'><h3><a href='/x'>t</a></h3></div></body></html>";
  sites_.AnswerPage(kWebSearch, 1, [body](const httplib::Request&, httplib::Response& r) {
    r.set_content(body, "text/html; charset=utf-8");
  });
  Query(kWebSearch, 1, "Hello");
  EXPECT_TRUE(events_.Rows().empty());
  ASSERT_FALSE(events_.Ends().empty());
  EXPECT_EQ(events_.Ends().back().outcome.kind, OutcomeKind::kBlocked);
}

TEST_F(WebSearchLayoutTest, APageNeitherMatchesEndsAsBefore) {
  Serve("web2021_page.html");
  SearchRequest request = Request(kWebSearch, 1, "Hello");
  request.row.layout.results = G("//table[@id='none']");
  Query(request);
  EXPECT_TRUE(events_.Rows().empty());
  EXPECT_EQ(events_.Progress().back(), G("查询失败，您可以尝试更改搜索词~"));
  EXPECT_EQ(events_.Ends().back().outcome.kind, OutcomeKind::kNothingFound);
}

}  // namespace
}  // namespace quenlit
