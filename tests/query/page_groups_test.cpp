// Further groups of pages: the request that continues a query, the page keys
// it sends, and rows appended after those already listed.

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "query/request_pages.h"
#include "query/system_texts.h"

namespace quenlit {
namespace {

using testing::G;

class PageGroupsTest : public testing::EngineTest {
 protected:
  // Page `page` of the answers source answered with its first fixture page.
  void ServeFirstPageAs(int page) {
    const std::string body = sites_.Page(1, 1);
    sites_.AnswerPage(1, page, [body](const httplib::Request&, httplib::Response& response) {
      response.set_content(body, "text/html");
    });
  }
};

TEST(NextGroup, ContinuesWithAsManyPages) {
  SearchRequest request;
  request.pages = 3;
  const std::optional<SearchRequest> next = NextGroup(request);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->firstPage, 4);
  EXPECT_EQ(next->pages, 3);
  EXPECT_EQ(NextGroup(*next)->firstPage, 7);
  request.firstPage = kMaxFirstPage - 2;
  EXPECT_EQ(NextGroup(request), std::nullopt);
}

TEST_F(PageGroupsTest, MoreAppendsTheNextGroupsRows) {
  EXPECT_FALSE(engine_.StartMore()) << "no query to continue";
  Query(1, 1, "手机");
  ASSERT_EQ(events_.Rows().size(), 3u);
  ServeFirstPageAs(2);
  ASSERT_TRUE(engine_.StartMore());
  engine_.Wait();

  // The page key continues the source's step; the rows follow the first three,
  // the abstracts rewritten in the new rows, not in the old ones.
  const std::vector<std::string> targets = sites_.SearchTargets();
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[1].substr(targets[1].size() - 6), "&pn=10");
  const std::vector<Text> abstracts = Column(1);
  ASSERT_EQ(abstracts.size(), 6u);
  EXPECT_EQ(abstracts[0], G("选『手机』套要看材质/手感"));
  EXPECT_EQ(abstracts[3], G("选『手机』套要看材质/手感"));
  EXPECT_EQ(abstracts[5], "");
  const std::vector<Result> results = engine_.Results();
  ASSERT_EQ(results.size(), 6u);
  EXPECT_EQ(results[3], results[0]);
  EXPECT_EQ(events_.States().back(), G("状态：完成"));

  // A group that finds nothing keeps every row listed so far.
  ASSERT_TRUE(engine_.StartMore());
  engine_.Wait();
  EXPECT_EQ(events_.Rows().size(), 6u);
  EXPECT_EQ(engine_.Results().size(), 6u);
  EXPECT_EQ(events_.States().back(), G("状态：失败"));
  EXPECT_EQ(sites_.SearchTargets().back().substr(sites_.SearchTargets().back().size() - 6),
            "&pn=20");
}

TEST_F(PageGroupsTest, MissingPagesAreNamedByTheirOwnNumbers) {
  ServeFirstPageAs(3);
  sites_.FailPages(1, {4});
  SearchRequest request = Request(1, 2, "手机");
  request.firstPage = 3;
  Query(request);
  const std::vector<std::string> targets = sites_.SearchTargets();
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].substr(targets[0].size() - 6), "&pn=20");
  EXPECT_EQ(targets[1].substr(targets[1].size() - 6), "&pn=30");
  ASSERT_EQ(events_.Ends().size(), 1u);
  const std::vector<Text> notes = events_.Ends()[0].outcome.notes;
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].rfind(G("第4页未取到："), 0), 0u) << AnsiToUtf8(notes[0]);
}

}  // namespace
}  // namespace quenlit
