#include "query/layout_select.h"

#include <gtest/gtest.h>

#include <string>

#include "gbk_literal.h"

namespace quenlit {
namespace {

using testing::G;

SourceLayout Layout(std::string_view results, std::string_view title, std::string_view abstract,
                    std::string_view address, std::string_view answer = {}) {
  return {G(results), G(title), G(abstract), G(address), G(answer)};
}

const SourceLayout kItems = Layout("//li[@class='r']", "h3", "p", "a/@href");

TEST(LayoutSelectTest, PicksEachResultInPageOrderAsMarkup) {
  const std::string page =
      "<ul><li class='r'><h3>A <em>key</em> &amp; &lt;b&gt;</h3><p>x<br>y&nbsp;z</p>"
      "<a href='/q?a=1&amp;b=2'>go</a></li>"
      "<li class='other'><h3>not a result</h3></li>"
      "<li class='r'><h3 title='t'><span class=\"c&quot;\">二</span></h3></li></ul>";
  const LayoutSelection selection = SelectByLayout(page, kItems, 10);
  ASSERT_TRUE(selection.accepted);
  EXPECT_EQ(selection.matches, 2);
  ASSERT_EQ(selection.picks.size(), 2u);
  EXPECT_EQ(selection.picks[0].title, "A <em>key</em> &amp; &lt;b&gt;");
  EXPECT_EQ(selection.picks[0].abstract, "x<br>y&nbsp;z");
  EXPECT_EQ(selection.picks[0].address, "/q?a=1&b=2");
  EXPECT_FALSE(selection.picks[0].answer);
  EXPECT_EQ(selection.picks[1].title, "<span class=\"c&quot;\">二</span>");
  EXPECT_EQ(selection.picks[1].abstract, "");
  EXPECT_EQ(selection.picks[1].address, "");
}

TEST(LayoutSelectTest, StringsAndAttributesStayText) {
  const std::string page =
      "<div class='r' data-t='&lt;em&gt;x' mu=' https://a.example/p '>"
      "<b>one</b><b>two</b></div>";
  const LayoutSelection selection = SelectByLayout(
      page, Layout("//div", "@data-t", "concat(b[1], '<', b[2])", "@mu", "b[2]"), 10);
  ASSERT_EQ(selection.picks.size(), 1u);
  EXPECT_EQ(selection.picks[0].title, "&lt;em&gt;x");
  EXPECT_EQ(selection.picks[0].abstract, "one&lt;two");
  EXPECT_EQ(selection.picks[0].address, "https://a.example/p");
  EXPECT_EQ(selection.picks[0].answer, "two");
}

TEST(LayoutSelectTest, ResultsWithoutATitleAreSkippedAndTheCapCountsTheRest) {
  std::string page;
  for (int i = 0; i < 5; ++i) page += "<li class='r'><h3>t" + std::to_string(i) + "</h3></li>";
  page += "<li class='r'><h3> </h3></li><li class='r'></li>";
  const LayoutSelection selection = SelectByLayout(page, kItems, 3);
  EXPECT_EQ(selection.matches, 5);
  ASSERT_EQ(selection.picks.size(), 3u);
  EXPECT_EQ(selection.picks[2].title, "t2");
}

TEST(LayoutSelectTest, PagesJoinedOneAfterAnotherAreReadWhole) {
  const std::string one =
      "<!DOCTYPE html><html><head><title>1</title></head><body><li class='r'><h3>a</h3></li>"
      "<script>var s = '<li class=\"r\"><h3>no</h3>';</script></body></html>\n";
  const std::string two = "<html><body><li class='r'><h3>b</h3></li></body></html>";
  const LayoutSelection selection = SelectByLayout(one + two, kItems, 10);
  ASSERT_EQ(selection.picks.size(), 2u);
  EXPECT_EQ(selection.picks[1].title, "b");
}

TEST(LayoutSelectTest, TextPastEightMegabytesIsNotRead) {
  // The cut falls inside a three-byte character.
  const std::string filler = std::string(8 * 1024 * 1024 - 30, 'x') + "中文";
  const LayoutSelection selection = SelectByLayout(
      "<li class='r'><h3>a</h3></li>" + filler + "<li class='r'><h3>b</h3></li>", kItems, 10);
  ASSERT_EQ(selection.picks.size(), 1u);
  EXPECT_EQ(selection.picks[0].title, "a");
}

TEST(LayoutSelectTest, HostilePagesGiveNothingOrTheirResultsQuietly) {
  std::string nested;
  for (int i = 0; i < 20000; ++i) nested += "<div><span>";
  const std::string inputs[] = {
      "",
      std::string("\0\xff\xfe<li class='r'><h3>\x80\x81</h3>", 28),
      "<li class='r'><h3>" + nested,
      std::string(200000, '<'),
      "<!--",
      "<li class='r'><h3><![CDATA[x]]></h3>",
  };
  for (const std::string& input : inputs) {
    const LayoutSelection selection = SelectByLayout(input, kItems, 10);
    EXPECT_TRUE(selection.accepted);
    EXPECT_LE(selection.picks.size(), 1u);
  }
}

TEST(LayoutSelectTest, ALayoutThatDoesNotCompileIsNamedByItsKey) {
  struct Case {
    SourceLayout layout;
    std::optional<std::string_view> key;
  };
  const Case cases[] = {
      {kItems, std::nullopt},
      {Layout("//li", "h3", "p", "a/@href", "string(.)"), std::nullopt},
      {Layout("//li[", "h3", "p", "a"), "results"},
      {Layout("//li", "", "p", "a"), "title"},
      {Layout("//li", "h3", "p)", "a"), "abstract"},
      {Layout("//li", "h3", "p", "@"), "address"},
      {Layout("//li", "h3", "p", "a", "no-such-axis::x"), "answer"},
      {Layout("//li[contains(., '大家还在搜')]", "h3", "p", "a"), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout.results + " " + c.layout.answer);
    EXPECT_EQ(RejectedLayoutKey(c.layout), c.key);
    EXPECT_EQ(SelectByLayout("<li class='r'><h3>x</h3></li>", c.layout, 10).accepted,
              !c.key.has_value());
  }
}

}  // namespace
}  // namespace quenlit
