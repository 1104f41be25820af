// quenlit-cli run in-process against loopback HTTPS servers standing in for
// the search sites and the suggestion service.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/usage_error_cases.h"
#include "cli/display_width.h"
#include "cli/run_cli.h"
#include "fixture_sites.h"
#include "query/site_hosts.h"
#include "query/time_range.h"
#include "support/config_home.h"
#include "support/forward_proxy.h"
#include "support/loopback_server.h"
#include "support/tcp_listener.h"
#include "text/encoding.h"
#include "web/web_settings.h"

namespace quenlit {
namespace {

// No sources file of the user's takes part in any run here.
const test::ConfigHome kConfigHome;

struct CliRun {
  int status = -1;
  std::string out, err;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// `text` without its colour and line-clearing escape sequences.
std::string WithoutEscapes(const std::string& text) {
  static const std::regex escape("\x1b\\[[0-9;]*[mK]");
  return std::regex_replace(text, escape, "");
}

class CliRunTest : public ::testing::Test {
 protected:
  CliRun Cli(std::vector<std::string> args, const TerminalInfo& terminal = {}) {
    std::ostringstream out, err;
    CliRun run;
    run.status = RunCli(args, out, err, terminal, hosts_);
    run.out = out.str();
    run.err = err.str();
    return run;
  }

  // Every host the program contacts pointed at `server`.
  std::string PointHostsAt(const test::LoopbackServer& server) {
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    hosts_ = {host, host, host, host, host, host, "seg"};
    return host;
  }

  SiteHosts hosts_;
};

// The fixture sites of the query tests; their questions-and-answers page has
// three results, the third without an answer.
class FixtureSitesTest : public CliRunTest {
 protected:
  void SetUp() override { hosts_ = sites_.hosts(); }

  std::string Address(int source, const std::string& path) const {
    return "https://" + sites_.Host(source) + path;
  }

  test::FixtureSites sites_;
};

TEST_F(FixtureSitesTest, JsonLinesForEveryRow) {
  const CliRun run = Cli({"--source", "1", "--json", "手机"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> expected = {
      R"({"row": 0, "title": "[手机] 套怎么选？", "abstract": "选『手机』套要看材质/手感", )"
      R"("question": "#6手机#0 套怎么选？", "answer": "选#6手机#0套要看材质/手感", )"
      R"("address": ")" +
          Address(1, "/question/1201.html") +
          R"(", "text": {"title": "手机 套怎么选？", "abstract": "选手机套要看材质/手感", )"
          R"("question": "手机 套怎么选？", "answer": "选手机套要看材质/手感", )"
          R"("emphasis": ["手机"]}})",
      R"({"row": 1, "title": "旧[手机]回收 \"报价\"", "abstract": "可以去官方回收", )"
      R"("question": "旧#6手机#0回收 \"报价\"", "answer": "可以去官方回收", )"
      R"("address": ")" +
          Address(1, "/question/1202.html") +
          R"(", "text": {"title": "旧手机回收 \"报价\"", "abstract": "可以去官方回收", )"
          R"("question": "旧手机回收 \"报价\"", "answer": "可以去官方回收", )"
          R"("emphasis": ["手机"]}})",
      R"({"row": 2, "title": "没有回答的问题", "abstract": "", "question": "没有回答的问题", )"
      R"("answer": "未能读取此条内容的简介，请点击右下角查看原文...", )"
      R"("address": ")" +
          Address(1, "/question/1203.html") +
          R"(", "text": {"title": "没有回答的问题", "abstract": "", )"
          R"("question": "没有回答的问题", "answer": "", "emphasis": []}})",
  };
  EXPECT_EQ(Lines(run.out), expected);
  // Two pages by default, the second with its page key after the keyword.
  const std::vector<std::string> targets = sites_.SearchTargets();
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[1].substr(targets[1].size() - 6), "&pn=10");
  EXPECT_EQ(Lines(run.err).front(), "状态：完成");
}

TEST_F(FixtureSitesTest, CsvRecordsForEveryRow) {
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

TEST_F(FixtureSitesTest, StartPageContinuesTheSourcesPageStep) {
  const CliRun run = Cli({"--source", "1", "--start-page", "3", "--json", "手机"});
  EXPECT_EQ(run.status, 1) << run.err;  // the fixture site has nothing past page 1
  const std::vector<std::string> targets = sites_.SearchTargets();
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].substr(targets[0].size() - 6), "&pn=20");
  EXPECT_EQ(targets[1].substr(targets[1].size() - 6), "&pn=30");
}

// The web search's row says how to limit the time; the others have no way.
TEST_F(FixtureSitesTest, TimeRangeGoesIntoTheAddress) {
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
TEST_F(FixtureSitesTest, AllSourcesWithOneBlocked) {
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

TEST_F(FixtureSitesTest, ResolveOpensTheAddressItself) {
  const CliRun run = Cli({"--source=百度知道", "--json", "--resolve", "手机"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3u);
  const std::string address = Address(1, "/question/1201.html");
  EXPECT_NE(
      lines[0].find(R"("address": ")" + address + R"(", "open": ")" + address + R"(", "text": {)"),
      std::string::npos)
      << lines[0];
  EXPECT_EQ(sites_.server().requests().size(), 2u);  // opening asks nothing of the site
}

// A web search page of the 2026 shape, by the row's layout: a card's own
// target opens without a request for its link.
TEST_F(FixtureSitesTest, TodaysWebSearchPageInJsonLines) {
  const std::string page = sites_.File("web2026_page.html", 4);
  sites_.AnswerPage(4, 1, [page](const httplib::Request&, httplib::Response& response) {
    response.set_content(page, "text/html; charset=utf-8");
  });
  const CliRun run = Cli({"--source", "百度一下", "--pages", "1", "--json", "--resolve", "Hello"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u) << run.out;
  EXPECT_EQ(lines[0], R"({"row": 0, "title": "[Hello] 文档", "abstract": "[Hello] 的用法与示例", )"
                      R"("question": "#6Hello#0 文档", "answer": "#6Hello#0 的用法与示例", )"
                      R"("address": "https://docs.example.com/hello?a=1&b=2", )"
                      R"("open": "https://docs.example.com/hello?a=1&b=2", )"
                      R"("text": {"title": "Hello 文档", "abstract": "Hello 的用法与示例", )"
                      R"("question": "Hello 文档", "answer": "Hello 的用法与示例", )"
                      R"("emphasis": ["Hello"]}})");
  EXPECT_NE(lines[1].find(R"("address": "http://)" + sites_.Host(4) + R"(/link?url=NEW2")"),
            std::string::npos)
      << lines[1];
  for (const auto& request : sites_.server().requests()) {
    EXPECT_EQ(request.target.find("NEW1"), std::string::npos) << request.target;
  }
}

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

// --proxy sends the query through the proxy named, for that run only.
TEST_F(FixtureSitesTest, ProxyOptionTunnelsThroughTheProxy) {
  test::ForwardProxy proxy;
  const CliRun run =
      Cli({"--proxy", "http://" + proxy.address(), "--source", "1", "--pages", "1", "手机"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<test::RawRequest> tunnelled = proxy.requests();
  ASSERT_EQ(tunnelled.size(), 1u);
  EXPECT_EQ(tunnelled[0].method, "CONNECT");
  EXPECT_EQ(tunnelled[0].target, sites_.Host(1).substr(0, sites_.Host(1).find('/')));
  EXPECT_EQ(ProxyOverride(), std::nullopt);
}

TEST_F(FixtureSitesTest, UsageErrorsMakeNoRequest) {
  for (const std::vector<std::string>& args : testing::UsageErrorCases()) {
    const CliRun run = Cli(args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_EQ(run.err.rfind("quenlit-cli：", 0), 0u) << run.err;
  }
  EXPECT_TRUE(sites_.server().requests().empty());
}

TEST_F(FixtureSitesTest, ResolveFollowsTheWebSearchRedirect) {
  const CliRun run = Cli({"--source", "4", "--pages", "1", "--json", "--resolve", "手机"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3u);
  const std::vector<std::pair<std::string, std::string>> links = {
      {"AAA", R"("open": "https://www.example.com/shouji-ke")"},
      {"BBB", R"("open": "https://learn.example.com/csharp?a=1&b=2")"},
      {"CCC", R"("open": null)"},  // redirected to a local file: nothing opens
  };
  for (std::size_t i = 0; i < links.size(); ++i) {
    const std::string tail = R"("address": ")" + Address(4, "/link?url=" + links[i].first) +
                             R"(", )" + links[i].second + R"(, "text": {)";
    EXPECT_NE(lines[i].find(tail), std::string::npos) << lines[i];
  }
  EXPECT_EQ(lines[1].rfind(R"({"row": 1, "title": "C# {教程} 与 [手机]", )", 0), 0u) << lines[1];
  // The plain texts: the site's "#" once, no list marks, the emphasis apart.
  EXPECT_NE(lines[1].find(R"("text": {"title": "C# {教程} 与 手机", )"), std::string::npos)
      << lines[1];
  EXPECT_NE(lines[1].find(R"("emphasis": ["手机"]}})"), std::string::npos) << lines[1];
  EXPECT_EQ(sites_.server().requests().size(), 4u);  // the page and each link once

  // The table shows the address that would open.
  const std::vector<std::string> table =
      Lines(Cli({"--source", "4", "--pages", "1", "--resolve", "手机"}).out);
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].substr(table[0].rfind(' ') + 1), "https://www.example.com/shouji-ke");
}

// A page with bytes that are no code page 936 text, a control character and
// a backslash still gives valid UTF-8 and valid JSON.
TEST_F(CliRunTest, HostilePageGivesValidJson) {
  test::LoopbackServer server(test::LoopbackServer::kHttps);
  PointHostsAt(server);
  server.http().Get("/search", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<a class=\"ti\">a\xFF\x01\\b</a> question/1.fr", "text/html");
  });
  const CliRun run = Cli({"--source", "1", "--pages", "1", "--json", "x"});
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  EXPECT_EQ(lines[0].rfind("{\"row\": 0, \"title\": \"a?\\u0001\\\\b\", ", 0), 0u) << lines[0];
}

// 1,200 results with megabyte titles: the first 1,000 come out, each title
// whole (only the window cuts texts).
TEST_F(CliRunTest, JsonKeepsWholeTextsWithinTheRowCap) {
  test::LoopbackServer server(test::LoopbackServer::kHttps);
  PointHostsAt(server);
  std::string page;
  const std::string mega(1'000'000, 'x');
  for (int i = 0; i < 1200; ++i) {
    page += "<a class=\"ti\">" + std::to_string(i) + (i < 2 ? mega : "") + "</a> question/" +
            std::to_string(i) + ".fr\n";
  }
  server.http().Get("/search", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(page, "text/html");
  });
  const CliRun run = Cli({"--source", "1", "--pages", "1", "--json", "x"});
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 1000u) << run.err;
  EXPECT_NE(lines[1].find("\"title\": \"1" + mega + "\""), std::string::npos);
  EXPECT_EQ(lines[999].rfind("{\"row\": 999, \"title\": \"999\", ", 0), 0u) << lines[999];
  EXPECT_NE(run.err.find("（结果过多，只列出前1000条）"), std::string::npos) << run.err;
}

class SuggestTest : public CliRunTest {
 protected:
  void SetUp() override {
    PointHostsAt(server_);
    server_.http().Get("/seg/su", [](const httplib::Request& req, httplib::Response& res) {
      const std::string keyword = req.get_param_value("wd");
      std::string reply = "window.baidu.sug({q:\"" + keyword + "\",p:false,s:[]});";
      if (keyword == "手机") {
        reply = "window.baidu.sug({q:\"手机\",p:false,s:[\"手机壳\",\"手机号\"]});";
      } else if (keyword == "ab") {
        reply = "window.baidu.sug({s:[\"abc\"]});";  // no keyword of its own
      }
      res.set_content(Utf8ToAnsi(reply), "text/javascript");
    });
  }

  test::LoopbackServer server_{test::LoopbackServer::kHttps};
};

TEST_F(SuggestTest, ShownListExitsWithZero) {
  const CliRun run = Cli({"--suggest", "手机"});
  EXPECT_EQ(run.status, 0);
  // The keyword's own quoted string counts but is not listed.
  EXPECT_EQ(run.out, "手机壳\n手机号\n");
  EXPECT_EQ(run.err, "");
  ASSERT_EQ(server_.requests().size(), 1u);
  EXPECT_TRUE(
      std::regex_search(server_.requests()[0].target, std::regex("&prod=zhidao&_=[0-9]{13}$")));
}

TEST_F(SuggestTest, HiddenListExitsWithOne) {
  // One quoted string, the keyword itself: nothing listed, list hidden.
  const CliRun alone = Cli({"--suggest", "xyz"});
  EXPECT_EQ(alone.status, 1);
  EXPECT_EQ(alone.out, "");
  EXPECT_EQ(alone.err, "");
  // One quoted string that differs from the keyword: listed, yet hidden.
  const CliRun one = Cli({"--suggest", "ab"});
  EXPECT_EQ(one.status, 1);
  EXPECT_EQ(one.out, "abc\n");
}

TEST_F(CliRunTest, SuggestUnreachableServerNamesTheError) {
  hosts_.SuggestHost = "127.0.0.1:" + std::to_string(test::UnusedLoopbackPort());
  const CliRun run = Cli({"--suggest", "手机"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(std::regex_match(run.err, std::regex("7[0-9][0-9] \\S+\n"))) << run.err;
}

}  // namespace
}  // namespace quenlit
