// What quenlit-cli's query runs write for a reader: the table on a terminal
// or not, the progress lines, and the exit code and last line of a failure.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/display_width.h"
#include "cli_run_fixture.h"
#include "support/config_home.h"

namespace quenlit {
namespace {

using testing::CliRun;
using testing::FixtureSitesTest;
using testing::Lines;
using testing::WithoutEscapes;

// No sources file of the user's takes part in any run here.
const test::ConfigHome kConfigHome;

TEST_F(FixtureSitesTest, PlainTableWhenNoTerminal) {
  const CliRun run = Cli({"--source", "1", "--pages", "1", "手机"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(sites_.SearchTargets().size(), 1u);
  // Titles 17 columns wide at most, abstracts 47.
  const std::string expected =
      "1  手机 套怎么选？" + std::string(2, ' ') + "  选手机套要看材质/手感" +
      std::string(26, ' ') + "  " + Address(1, "/question/1201.html") +
      "\n2  旧手机回收 \"报价\"  可以去官方回收" + std::string(33, ' ') + "  " +
      Address(1, "/question/1202.html") + "\n3  没有回答的问题" + std::string(3, ' ') +
      "  未能读取此条内容的简介，请点击右下角查看原文...  " + Address(1, "/question/1203.html") +
      "\n";
  EXPECT_EQ(run.out, expected);
  // No progress on a stderr that is no terminal: just the final panes and the count.
  const std::vector<std::string> err = Lines(run.err);
  ASSERT_EQ(err.size(), 3u);
  EXPECT_EQ(err[0], "状态：完成");
  EXPECT_TRUE(std::regex_match(err[1], std::regex("处理耗时：[0-9.]+秒"))) << err[1];
  EXPECT_EQ(err[2], "共列出3条结果");
}

// Full width a row takes: 1 + 17 + 47 + 42 columns and three separators.
TEST_F(FixtureSitesTest, TerminalTableKeepsAddressesWhole) {
  struct Case {
    int columns;
    const char* colour;  // --color
    bool noColour, dumb;
    bool coloured, stacked;
  };
  const std::vector<Case> cases = {
      {200, "auto", false, false, true, false},  // fits as it is
      {90, "never", false, false, false, false},
      {90, "auto", true, false, false, false},  // NO_COLOR
      {60, "always", true, true, true, true},
      {30, "auto", false, true, false, true},  // TERM=dumb
  };
  const std::vector<std::string> addresses = {Address(1, "/question/1201.html"),
                                              Address(1, "/question/1202.html"),
                                              Address(1, "/question/1203.html")};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " " + c.colour);
    TerminalInfo terminal;
    terminal.stdoutIsTerminal = true;
    terminal.stdoutColumns = c.columns;
    terminal.noColour = c.noColour;
    terminal.dumb = c.dumb;
    const CliRun run =
        Cli({"--source", "1", "--pages", "1", "--color", c.colour, "手机"}, terminal);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("\x1b[31m手机\x1b[39m") != std::string::npos, c.coloured) << run.out;
    if (!c.coloured) {
      EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
    }

    const std::vector<std::string> lines = Lines(WithoutEscapes(run.out));
    if (c.stacked) {
      // Title, abstract and address; an empty line between results.
      ASSERT_EQ(lines.size(), 11u) << run.out;
      for (std::size_t r = 0; r < addresses.size(); ++r) {
        EXPECT_EQ(lines[4 * r].rfind(std::to_string(r + 1) + "  ", 0), 0u) << lines[4 * r];
        EXPECT_LE(DisplayWidth(std::string_view(lines[4 * r])), c.columns) << lines[4 * r];
        EXPECT_LE(DisplayWidth(std::string_view(lines[4 * r + 1])), c.columns);
        EXPECT_EQ(lines[4 * r + 2], "   " + addresses[r]);
      }
    } else {
      ASSERT_EQ(lines.size(), 3u) << run.out;
      for (std::size_t r = 0; r < addresses.size(); ++r) {
        const std::string tail = "  " + addresses[r];
        EXPECT_EQ(lines[r].substr(lines[r].size() - tail.size()), tail) << lines[r];
        EXPECT_LE(DisplayWidth(std::string_view(lines[r])), c.columns) << lines[r];
      }
    }
  }
}

TEST_F(FixtureSitesTest, VerboseProgressOneLineEach) {
  const CliRun run = Cli({"--source", "1", "--pages", "1", "--verbose", "手机"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> err = Lines(run.err);
  const std::vector<std::string> expected = {
      "正在获取内容页...",
      "开始查询所有问题...",
      "查询到问题1：手机 套怎么选？",      // character references decoded
      "查询到问题2：旧手机回收 \"报价\"",  // emphasis tags go in any letter case
      "查询到问题3：没有回答的问题",
      "开始查询所有答案...",
      "查询到答案1：选手机套要看材质/手感",
      "查询到答案2：可以去官方回收",
      "开始问答网址匹配",
      "匹配问答1成功",
      "匹配问答2成功",
      "匹配问答3成功",
  };
  ASSERT_EQ(err.size(), expected.size() + 4) << run.err;
  EXPECT_EQ(std::vector<std::string>(err.begin(), err.begin() + expected.size()), expected);
  EXPECT_EQ(err[expected.size() + 1], "状态：完成");
  // The elapsed time, as it came and at the end, then the count.
  EXPECT_EQ(err[expected.size()], err[expected.size() + 2]);
  EXPECT_EQ(err[expected.size() + 3], "共列出3条结果");
}

TEST_F(FixtureSitesTest, LiveProgressOverwritesOneLine) {
  TerminalInfo terminal;
  terminal.stderrIsTerminal = true;
  terminal.stderrColumns = 20;
  const CliRun run = Cli({"--source", "1", "--pages", "1", "手机"}, terminal);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.rfind("\r正在获取内容页...\x1b[K", 0), 0u) << run.err;
  // Each text replaces the last on the same line, cut so it never wraps; the
  // line is cleared before the final texts.
  const std::size_t end = run.err.find("\r\x1b[K状态：完成\n");
  ASSERT_NE(end, std::string::npos) << run.err;
  const std::string live = run.err.substr(0, end);
  EXPECT_EQ(live.find('\n'), std::string::npos);
  for (const std::string& piece : Lines(std::regex_replace(live, std::regex("\r"), "\n"))) {
    EXPECT_LE(DisplayWidth(std::string_view(WithoutEscapes(piece))), 19) << piece;
  }
  // The wide character that does not fit leaves a blank before the ellipsis.
  EXPECT_NE(live.find("\r查询到问题3：没有 …\x1b[K"), std::string::npos) << live;
}

TEST_F(FixtureSitesTest, ExitCodeAndLastLineSayWhyAQueryFailed) {
  const auto answer = [](int status, std::string body) {
    return [=](const httplib::Request&, httplib::Response& response) {
      response.status = status;
      response.set_content(body, "text/html");
    };
  };
  const std::string host = "127.0.0.1:" + std::to_string(sites_.server().port());
  struct Case {
    const char* name;
    std::vector<std::pair<int, test::FixtureSites::Answer>> pages;  // of source 1's two
    int status;
    std::string pane1;     // the second line on stderr
    std::string lastLine;  // a prefix of it
  };
  const std::vector<Case> cases = {
      {"rows found", {}, 0, "处理耗时：", "共列出3条结果"},
      {"page 2 missing",
       {{2, answer(503, "")}},
       0,
       "处理耗时：",
       "第2页未取到：" + host + " 没有返回页面（HTTP 503）"},
      {"no results",
       {{1, answer(200, "<p>无结果</p>")}, {2, answer(200, "<p>无结果</p>")}},
       1,
       "查询失败，您可以尝试更改搜索词~",
       "取到的页面中没有找到结果，可以尝试更改搜索词"},
      {"a large page without results",
       {{1, answer(200, std::string(100 * 1024, 'x'))}, {2, answer(200, "")}},
       1,
       "查询失败，您可以尝试更改搜索词~",
       "取到的页面中没有找到结果，可以尝试更改搜索词；但页面比通常的无结果页大"},
      {"every page failed",
       {{1, answer(503, "")}, {2, answer(502, "")}},
       3,
       "查询失败，" + host + " 没有返回页面（HTTP 503）",
       "没有取到任何页面："},
      {"blocked",
       {{1, answer(200, "<title>百度安全验证</title>")}},
       4,
       "查询失败，站点要求安全验证（百度安全验证），请稍后再试",
       "站点 " + host + " 要求安全验证"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int page = 1; page <= 2; ++page) sites_.AnswerPage(1, page, nullptr);
    for (const auto& [page, reply] : c.pages) sites_.AnswerPage(1, page, reply);
    const CliRun run = Cli({"--source", "1", "--json", "手机"});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out.empty(), c.status != 0);
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_GE(lines.size(), 2u) << run.err;
    EXPECT_EQ(lines[0], c.status == 0 ? "状态：完成" : "状态：失败");
    EXPECT_EQ(lines[1].rfind(c.pane1, 0), 0u) << lines[1];
    EXPECT_EQ(lines.back().rfind(c.lastLine, 0), 0u) << lines.back();
  }
}

// Every write fails, as on a full disk.
class FullBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST_F(FixtureSitesTest, UnwritableOutputExitsWithFive) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--source", "1", "--pages", "1", "手机"},
        std::vector<std::string>{"--source", "1", "--pages", "1", "--json", "手机"},
        std::vector<std::string>{"--version"}}) {
    FullBuffer full;
    std::ostream out(&full);
    std::ostringstream err;
    EXPECT_EQ(RunCli(args, out, err, {}, hosts_), 5) << args.back();
    const std::vector<std::string> lines = Lines(err.str());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "quenlit-cli：无法写出结果") << err.str();
  }
  // A failed query writes nothing, so nothing is lost: its own code stands.
  sites_.FailPages(1, {1});
  FullBuffer full;
  std::ostream out(&full);
  std::ostringstream err;
  EXPECT_EQ(RunCli(std::vector<std::string>{"--source", "1", "--pages", "1", "手机"}, out, err, {},
                   hosts_),
            3);
}

}  // namespace
}  // namespace quenlit
