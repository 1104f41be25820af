// The built-in layouts of the answer sites read the result blocks their
// patterns read, and list them when a page is written so that the patterns
// miss them.

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "query/extraction.h"
#include "robustness/result_pages.h"

namespace quenlit {
namespace {

using testing::G;

// What one result block must give. An address that starts with http is a whole address and gets no
// host put before it.
struct Expected {
  std::string_view title, abstract, address;  // address after the site's host
};

// ByLayout runs the layout extraction alone on a page's text, so a pattern match cannot stand in
// for it. The last test goes through the engine instead.
class SourceLayoutsTest : public testing::EngineTest {
 protected:
  // The row is built over the fixture's own hosts, so that its address prefix agrees with what
  // Site() expects.
  QuestionStage ByLayout(int source, const std::string& page) {
    const SourceRow row = SourceTable(sites_.hosts())[static_cast<std::size_t>(source)];
    // Source 3's page is in the ANSI code page and is turned into UTF-8 first, so that one
    // conversion back to ANSI serves every source.
    const std::string utf8 = source == 3 ? AnsiToUtf8(page) : page;
    return ExtractByLayout(RegexSubject::FromText(Utf8ToAnsi(utf8)), row.layout, row.addressPrefix,
                           row.traits);
  }
  std::string Site(int source, std::string_view path) const {
    return path.starts_with("http") ? std::string(path)
                                    : "https://" + sites_.Host(source) + std::string(path);
  }
};

TEST_F(SourceLayoutsTest, FixturePagesGiveThePatternsResults) {
  const struct {
    int source;
    std::vector<Expected> rows;
  } cases[] = {
      {0,
       {{"如何挑选[手机] 壳", "[手机]壳的材质有很多种/硅胶、皮革“哪种好”",
         "/article/3a2f7c2e6b.html"},
        {"C# 调用 {JSON} 接口的[手机]应用", "用 \"HttpClient\" 读取接口",
         "/article/9bc1e0d77f.html"}}},
      {2,
       {{"[手机]（电子通讯设备）", "[手机]是可以在较广范围内使用的便携式电话终端/全称为移动电话。",
         "/item/%E6%89%8B%E6%9C%BA/6342"},
        {"Phone & [手机] 套", "外部条目的摘要", "https://baike.example.org/item/phone"},
        {"明文[手机]条目", "未加密站点的摘要", "http://baike.example.org/item/plain"}}},
      {3, {{"手机维修手册", "[手机]维修的基本步骤 与工具", "/view/8f1a2b3c4d.html?from=search"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const QuestionStage stage = ByLayout(c.source, sites_.Page(c.source, 1));
    ASSERT_TRUE(stage.accepted);
    // Stops here on a wrong count, since the loop below indexes the results by the expected rows.
    ASSERT_EQ(stage.results.size(), c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(stage.results[i].title, G(c.rows[i].title));
      EXPECT_EQ(stage.results[i].abstract, G(c.rows[i].abstract));
      EXPECT_EQ(stage.results[i].address, Site(c.source, c.rows[i].address));
    }
  }
}

TEST_F(SourceLayoutsTest, GeneratedPagesGiveEveryResult) {
  for (const int source : {0, 2, 3}) {
    SCOPED_TRACE(source);
    const QuestionStage stage = ByLayout(source, test::ResultPage({source, sites_.Host(source)}));
    ASSERT_EQ(stage.results.size(), 10u);
    for (int k = 1; k <= 10; ++k) {
      const Result& result = stage.results[static_cast<std::size_t>(k - 1)];
      // Searching backwards from position 0 can match only at the start, so this asks whether the
      // title begins with the words for result k of page 1.
      EXPECT_EQ(result.title.rfind(G(test::ResultTitleWords(1, k)), 0), 0u)
          << AnsiToUtf8(result.title);
      EXPECT_EQ(result.address->rfind("https://" + sites_.Host(source) + "/", 0), 0u);
    }
  }
}

TEST_F(SourceLayoutsTest, APageWrittenOnOneLineIsListedByTheLayout) {
  // The experience site's title pattern wants the next line to start with the
  // block's "succ-times" span.
  std::string page = sites_.Page(0, 1);
  // The pattern needs a line feed after the title's line. With none left it matches nothing, so
  // the rows found below can come only from the layout.
  std::erase(page, '\n');
  // The handler holds its own copy of the page, so it does not depend on the local variable.
  sites_.AnswerPage(0, 1, [page](const httplib::Request&, httplib::Response& response) {
    response.set_content(page, "text/html; charset=utf-8");
  });
  Query(0, 1, "手机");
  EXPECT_EQ(Column(0),
            (std::vector<Text>{G("如何挑选[手机] 壳"), G("C# 调用 {JSON} 接口的[手机]应用")}));
  const std::vector<Result> results = engine_.Results();
  ASSERT_EQ(results.size(), 2u);
  // The layout's path is relative on the page, so this also shows that the engine puts the prefix
  // before it.
  EXPECT_EQ(results[1].address, Site(0, "/article/9bc1e0d77f.html"));
}

}  // namespace
}  // namespace quenlit
