// A query through sources that a sources file adds or edits, against the
// fixture sites: the engine takes the row and its traits from the file.

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "fixture_sites.h"
#include "query/detail_view.h"
#include "query/sources_file.h"

namespace quenlit {
namespace {

using testing::EngineTest;

class FileSourceQueryTest : public EngineTest {
 protected:
  // The table the file text makes over the fixture sites' built-in rows.
  std::vector<SourceRow> Table(const std::string& text) {
    const auto builtIn = SourceTable(sites_.hosts());
    const SourcesLoad load = MergeSources(text, "sources.toml", builtIn);
    EXPECT_TRUE(load.problems.empty()) << load.problems.front();
    return load.table;
  }
  std::string AnswersSite() const { return "https://" + sites_.Host(1); }
  std::vector<Text> Addresses() const {
    std::vector<Text> addresses;
    for (const Result& result : engine_.Results()) addresses.push_back(result.address.value_or(""));
    return addresses;
  }
};

TEST_F(FileSourceQueryTest, AddedSourceRunsWithItsPatternsAndTraits) {
  const auto table = Table(
      "[[source]]\n"
      "name = '知道编号'\n"
      "search = '" +
      AnswersSite() +
      "/search?word='\n"
      R"(question = 'question/(\d+)\.html')"
      "\n"
      "answer = '答：</i>(.*?)</dd>'\n"
      "address = 'question(.*?).fr'\n"
      "prefix = '" +
      AnswersSite() +
      "/question'\n"
      "keyword = 'utf8-percent'\n"
      "request = 'inet'\n"
      "page_step = 20\n");
  ASSERT_EQ(table.size(), 6u);
  SearchRequest request = Request(1, 2, "手机");
  request.source = 5;
  request.row = table[5];
  Query(std::move(request));

  EXPECT_EQ(sites_.SearchTargets(),
            (std::vector<std::string>{"/zhidao/search?word=%E6%89%8B%E6%9C%BA",
                                      "/zhidao/search?word=%E6%89%8B%E6%9C%BA&pn=20"}));
  EXPECT_EQ(Column(0), (std::vector<Text>{"1201", "1202", "1203"}));
  EXPECT_EQ(Column(1), (std::vector<Text>{testing::G("选『手机』套要看材质/手感"),
                                          testing::G("可以去官方回收"), ""}));
  const std::string question = AnswersSite() + "/question/";
  EXPECT_EQ(Addresses(), (std::vector<Text>{question + "1201.html", question + "1202.html",
                                            question + "1203.html"}));
  ASSERT_EQ(events_.Ends().size(), 1u);
  EXPECT_TRUE(events_.Ends().front().completed);
}

// A file row of a built-in name with an edited pattern: the new pattern's
// results, through the built-in source's place in the table.
TEST_F(FileSourceQueryTest, EditedBuiltInPatternGivesItsResults) {
  const auto builtIn = SourceTable(sites_.hosts());
  std::string text = SourcesFileText(builtIn, builtIn);
  const std::string old = R"(question = 'class="ti">(.*?)</a>')";
  ASSERT_NE(text.find(old), std::string::npos) << text;
  text.replace(text.find(old), old.size(), R"(question = 'question/(\d+)\.html')");
  const auto table = Table(text);
  ASSERT_EQ(table.size(), 5u);
  SearchRequest request = Request(1, 1, "手机");
  request.row = table[1];
  Query(std::move(request));
  EXPECT_EQ(Column(0), (std::vector<Text>{"1201", "1202", "1203"}));
}

// The traits the built-in web search has, given to an added source: three
// columns from the question pattern, rows that stand without the address
// stage, and links resolved before they open.
TEST_F(FileSourceQueryTest, AddedSourceTakesTheWebSearchTraits) {
  const auto builtIn = SourceTable(sites_.hosts());
  const std::string printed = SourcesFileText(builtIn, builtIn);
  const std::string name = "name = '百度一下'";
  const std::size_t at = printed.find(name);
  ASSERT_NE(at, std::string::npos) << printed;
  std::string row = "[[source]]\n" + printed.substr(at);
  row.replace(row.find(name), name.size(), "name = '网页副本'");
  row.replace(row.find("address = '"),
              row.find('\n', row.find("address = '")) - row.find("address = '"),
              "address = 'matches nothing here'");
  const auto table = Table(row);
  ASSERT_EQ(table.size(), 6u);
  SearchRequest request = Request(4, 1, "手机");
  request.source = 5;
  request.row = table[5];
  Query(std::move(request));

  EXPECT_EQ(Column(0),
            (std::vector<Text>{testing::G("[手机]壳怎么选 & 买"), testing::G("C# {教程} 与 [手机]"),
                               testing::G("本地文件")}));
  const std::string link = "https://" + sites_.Host(4) + "/link?url=";
  EXPECT_EQ(Addresses(), (std::vector<Text>{link + "AAA", link + "BBB", link + "CCC"}));
  ASSERT_EQ(events_.Ends().size(), 1u);
  EXPECT_TRUE(events_.Ends().front().completed);
  EXPECT_EQ(AddressToOpen(engine_.Results()[1], table[5].traits),
            test::FixtureSites::RedirectTarget("BBB"));
}

}  // namespace
}  // namespace quenlit
