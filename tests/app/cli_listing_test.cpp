// What a query lists and where it looks: CSV records, further pages, time
// ranges and every source at once, run in-process against the fixture sites.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/cli_at_fixture_sites.h"
#include "query/time_range.h"
#include "support/config_home.h"

namespace quenlit {
namespace {

using testing::CliRun;
using testing::Lines;

// No sources file of the user's takes part in any run here.
const test::ConfigHome kConfigHome;

using CliListingTest = testing::CliAtFixtureSites;

TEST_F(CliListingTest, CsvRecordsForEveryRow) {
  const CliRun run = Cli({"--source", "1", "--pages", "1", "--csv", "--resolve", "手机"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string first = Address(1, "/question/1201.html");
  const std::string third = Address(1, "/question/1203.html");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 4u) << run.out;
  EXPECT_EQ(lines[0],
            "row,title,abstract,question,answer,address,open,text.title,text.abstract,"
            "text.question,text.answer,text.emphasis\r");
  EXPECT_EQ(lines[1],
            "0,[手机] 套怎么选？,选『手机』套要看材质/手感,#6手机#0 套怎么选？,"
            "选#6手机#0套要看材质/手感," +
                first + "," + first +
                ",手机 套怎么选？,选手机套要看材质/手感,手机 套怎么选？,"
                "选手机套要看材质/手感,\"[\"\"手机\"\"]\"\r");
  EXPECT_EQ(lines[2].rfind("1,\"旧[手机]回收 \"\"报价\"\"\",", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3],
            "2,没有回答的问题,,没有回答的问题,未能读取此条内容的简介，请点击右下角查看原文...," +
                third + "," + third + ",没有回答的问题,,没有回答的问题,,[]\r");
  EXPECT_EQ(Lines(run.err).back(), "共列出3条结果");
}

TEST_F(CliListingTest, StartPageContinuesTheSourcesPageStep) {
  const CliRun run = Cli({"--source", "1", "--start-page", "3", "--json", "手机"});
  EXPECT_EQ(run.status, 1) << run.err;  // the fixture site has nothing past page 1
  const std::vector<std::string> targets = sites_.SearchTargets();
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].substr(targets[0].size() - 6), "&pn=20");
  EXPECT_EQ(targets[1].substr(targets[1].size() - 6), "&pn=30");
}

// The web search's row says how to limit the time; the others have no way.
TEST_F(CliListingTest, TimeRangeGoesIntoTheAddress) {
  const std::int64_t before = UnixNow();
  const CliRun run = Cli({"--source", "4", "--pages", "2", "--time", "week", "--json", "Hello"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> targets = sites_.SearchTargets();
  ASSERT_EQ(targets.size(), 2u);
  const std::regex form("/www/s\\?wd=Hello(&pn=10)?&gpc=stf%3D([0-9]+)%2C([0-9]+)%7Cstftype%3D1");
  for (const std::string& target : targets) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(target, match, form)) << target;
    const std::int64_t start = std::stoll(match[2]), end = std::stoll(match[3]);
    EXPECT_EQ(end - start, 7 * 24 * 60 * 60);
    EXPECT_GE(end, before);
    EXPECT_LE(end, UnixNow());
  }
  EXPECT_EQ(targets[1].find("&pn=10&gpc="), targets[1].find("&pn="));

  const CliRun refused = Cli({"--source", "百度知道", "--time", "day", "手机"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "quenlit-cli：来源“百度知道”不支持按时间筛选（--time）：来源文件中它没有time_range键"
            "（参见quenlit-cli --help）\n");
  EXPECT_EQ(sites_.SearchTargets().size(), 2u) << "a refused option asks nothing";
}

// Every source at once: the blocked one is named, the others' rows stay,
// merged in source order.
TEST_F(CliListingTest, AllSourcesWithOneBlocked) {
  sites_.AnswerPage(
      1, 1, [](const httplib::Request&, httplib::Response& response) { response.status = 403; });
  const CliRun run = Cli({"--source", "all", "--pages", "1", "--json", "手机"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> sources;
  const std::regex field(R"re(^\{"row": ([0-9]+), "source": "([^"]+)", "title": )re");
  const std::vector<std::string> lines = Lines(run.out);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::smatch match;
    ASSERT_TRUE(std::regex_search(lines[i], match, field)) << lines[i];
    EXPECT_EQ(match[1], std::to_string(i));
    if (sources.empty() || sources.back() != match[2]) sources.push_back(match[2]);
  }
  EXPECT_EQ(sources, (std::vector<std::string>{"百度经验", "百度百科", "百度文库", "百度一下"}));
  // Each source asked once, for its own page.
  EXPECT_EQ(sites_.SearchTargets().size(), 5u);

  const std::vector<std::string> err = Lines(run.err);
  ASSERT_FALSE(err.empty());
  EXPECT_EQ(err.front(), "状态：完成");
  EXPECT_EQ(err.back(), "共列出" + std::to_string(lines.size()) + "条结果");
  const std::string text = run.err;
  EXPECT_NE(text.find("百度知道：没有列出结果\n百度知道：站点 127.0.0.1"), std::string::npos)
      << text;
  EXPECT_NE(text.find("百度经验：列出"), std::string::npos) << text;

  // The table tags each row with its source.
  const CliRun table = Cli({"--source", "all", "--pages", "1", "手机"});
  EXPECT_EQ(table.status, 0) << table.err;
  const std::vector<std::string> rows = Lines(table.out);
  ASSERT_EQ(rows.size(), lines.size());
  EXPECT_EQ(rows.front().rfind("1  百度经验  ", 0), 0u) << rows.front();
  EXPECT_NE(rows.back().find("  百度一下  "), std::string::npos) << rows.back();

  // None listed: the mildest failure's status.
  for (int source = 0; source < 5; ++source) {
    if (source != 1) {
      sites_.AnswerPage(source, 1, [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<p>none</p>", "text/html");
      });
    }
  }
  const CliRun none = Cli({"--source", "all", "--pages", "1", "手机"});
  EXPECT_EQ(none.status, 1) << none.err;
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(Lines(none.err).front(), "状态：失败");
}

// A source whose address stage fails still lists the rows it found: its line
// counts them and gives the reason, never "没有列出结果".
TEST_F(CliListingTest, AllSourcesCountAFailedSourcesRows) {
  sites_.AnswerPage(3, 1, [](const httplib::Request&, httplib::Response& response) {
    response.set_content(
        "<dl><dt><p class=\"fl\"><a href=\"https://elsewhere.example/view/1.html?from=search\" "
        "title=\"维修手册\" target=\"_blank\">维修手册</a></p></dt></dl>",
        "text/html; charset=utf-8");
  });
  const CliRun run = Cli({"--source", "all", "--pages", "1", "手机"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("  百度文库  维修手册"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("百度文库：列出1条结果\n百度文库：查询失败，您可以尝试更改搜索词~\n"),
            std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace quenlit
