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
#include "query/site_hosts.h"
#include "support/loopback_server.h"
#include "support/tcp_listener.h"
#include "support/test_certificates.h"
#include "text/encoding.h"
#include "web/web_settings.h"

namespace quenlit {
namespace {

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

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

class CliRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SetExtraCaFile(test::TestCertificates::Shared().ca_file()); }
  void SetUp() override { saved_ = Hosts(); }
  void TearDown() override { Hosts() = saved_; }

  static CliRun Cli(std::vector<std::string> args, const TerminalInfo& terminal = {}) {
    std::ostringstream out, err;
    CliRun run;
    run.status = RunCli(args, out, err, terminal);
    run.out = out.str();
    run.err = err.str();
    return run;
  }

  // Every host the program contacts pointed at `server`.
  static std::string PointHostsAt(const test::LoopbackServer& server) {
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    Hosts() = {host, host, host, host, host, host, "seg"};
    return host;
  }

  SiteHosts saved_;
};

// Result pages of the questions-and-answers source (code page 936, sent as
// is): two results on the first page, a third on the second whose link the
// address pattern does not match. HOST stands for the server's host.
constexpr const char* kAnswersPage1 =
    "<dl><dt><a href=\"https://HOST/question/111.html?fr=iks\" "
    "class=\"ti\"><em>手机</em>&nbsp;套怎么选</a></dt>\n"
    "<dd><i>答：</i>选<em>手机</em>套要看材质</dd></dl>\n"
    "<dl><dt><a href=\"https://HOST/question/222.html?fr=iks\" "
    "class=\"ti\">旧<em>手机</em>回收 \"报价\" \\ 路径</a></dt>\n"
    "<dd><i>答：</i>可以去官方回收\x01INVALID</dd></dl>\n";
constexpr const char* kAnswersPage2 =
    "<dl><dt><a href=\"https://HOST/question/333.html\" class=\"ti\">第三个</a></dt>\n"
    "<dd><i>答：</i>三</dd></dl>\n";

class AnswersSourceTest : public CliRunTest {
 protected:
  void SetUp() override {
    CliRunTest::SetUp();
    host_ = PointHostsAt(server_);
    server_.http().Get("/search", [this](const httplib::Request& req, httplib::Response& res) {
      const bool second = req.has_param("pn") && req.get_param_value("pn", 1) == "10";
      // 0xFF is no character of code page 936.
      const std::string page =
          Replaced(Replaced(Utf8ToAnsi(second ? kAnswersPage2 : kAnswersPage1), "HOST", host_),
                   "INVALID", "\xFF");
      res.set_content(page, "text/html");
    });
  }

  test::LoopbackServer server_{test::LoopbackServer::kHttps};
  std::string host_;
};

TEST_F(AnswersSourceTest, JsonLinesForEveryRow) {
  const CliRun run = Cli({"--source", "1", "--json", "手机"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string h = host_;
  const std::vector<std::string> expected = {
      R"({"row": 0, "title": "[手机] 套怎么选", "abstract": "选『手机』套要看材质", )"
      R"("question": "#6手机#0 套怎么选", "answer": "选#6手机#0套要看材质", )"
      R"("address": "https://)" +
          h + R"(/question/111.html"})",
      R"({"row": 1, "title": "旧[手机]回收 \"报价\" \\ 路径", )"
      R"("abstract": "可以去官方回收\u0001�", )"
      R"("question": "旧#6手机#0回收 \"报价\" \\ 路径", "answer": "可以去官方回收\u0001�", )"
      R"("address": "https://)" +
          h + R"(/question/222.html"})",
      R"({"row": 2, "title": "第三个", "abstract": "三", "question": "第三个", )"
      R"("answer": "三", "address": null})",
  };
  EXPECT_EQ(Lines(run.out), expected);
  // Two pages by default, the second with its page key after the keyword.
  const auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].target.substr(requests[1].target.size() - 6), "&pn=10");
  EXPECT_EQ(Lines(run.err).front(), "状态：完成");
}

TEST_F(AnswersSourceTest, ResolveOpensTheAddressItself) {
  const CliRun run = Cli({"--source=百度知道", "--json", "--resolve", "手机"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find(R"("open": "https://)" + host_ + R"(/question/111.html"})"),
            std::string::npos);
  // No address, nothing to open.
  EXPECT_NE(lines[2].find(R"("address": null, "open": null})"), std::string::npos);
  EXPECT_EQ(server_.requests().size(), 2u);  // opening asks nothing of the site
}

TEST_F(AnswersSourceTest, PlainTableWhenNoTerminal) {
  const CliRun run = Cli({"--source", "1", "--pages", "1", "手机"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(server_.requests().size(), 1u);
  // Title column 24 wide (the second title), abstract column 16.
  const std::string expected =
      "1  手机 套怎么选" + std::string(11, ' ') + "  选手机套要看材质  https://" + host_ +
      "/question/111.html\n" +
      "2  旧手机回收 \"报价\" \\ 路径  可以去官方回收\uFFFD\uFFFD  https://" + host_ +
      "/question/222.html\n";
  EXPECT_EQ(run.out, expected);
  // No progress on a stderr that is no terminal: just the final panes.
  const std::vector<std::string> err = Lines(run.err);
  ASSERT_EQ(err.size(), 2u);
  EXPECT_EQ(err[0], "状态：完成");
  EXPECT_TRUE(std::regex_match(err[1], std::regex("处理耗时：[0-9.]+秒"))) << err[1];
}

TEST_F(AnswersSourceTest, TerminalTableIsColouredAndCut) {
  TerminalInfo terminal;
  terminal.stdoutIsTerminal = true;
  terminal.stdoutColumns = 40;
  const CliRun run = Cli({"--source", "1", "手机"}, terminal);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("1  \x1b[31m手机\x1b[39m", 0), 0u) << lines[0];
  for (const std::string& line : lines) {
    const std::string plain = Replaced(Replaced(line, "\x1b[31m", ""), "\x1b[39m", "");
    EXPECT_LE(DisplayWidth(std::string_view(plain)), 40) << plain;
    // The two rows with addresses are too wide; the last one fits.
    EXPECT_EQ(plain.find("…") != std::string::npos, line != lines.back()) << plain;
  }
}

TEST_F(AnswersSourceTest, VerboseProgressOneLineEach) {
  const CliRun run = Cli({"--source", "1", "--pages", "1", "--verbose", "手机"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> err = Lines(run.err);
  const std::vector<std::string> expected = {
      "正在获取内容页...",
      "开始查询所有问题...",
      "查询到问题1：手机&nbsp;套怎么选",
      "查询到问题2：旧手机回收 \"报价\" \\ 路径",
      "开始查询所有答案...",
      "查询到答案1：选手机套要看材质",
      "查询到答案2：可以去官方回收\uFFFD\uFFFD",
      "开始问答网址匹配",
      "匹配问答1成功",
      "匹配问答2成功",
  };
  ASSERT_EQ(err.size(), expected.size() + 3) << run.err;
  EXPECT_EQ(std::vector<std::string>(err.begin(), err.begin() + 10), expected);
  EXPECT_EQ(err[11], "状态：完成");
  EXPECT_EQ(err[10], err[12]);  // the elapsed time, as it came and at the end
}

TEST_F(AnswersSourceTest, LiveProgressOverwritesOneLine) {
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
  for (std::string piece : Lines(Replaced(live, "\r", "\n"))) {
    EXPECT_LE(DisplayWidth(std::string_view(Replaced(piece, "\x1b[K", ""))), 19) << piece;
  }
  // The wide character that does not fit leaves a blank before the ellipsis.
  EXPECT_NE(live.find("\r查询到问题2：旧手 …\x1b[K"), std::string::npos) << live;
}

TEST_F(CliRunTest, FailedQueryExitsWithOne) {
  test::LoopbackServer server(test::LoopbackServer::kHttps);
  PointHostsAt(server);
  server.http().Get("/search", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html>nothing here</html>", "text/html");
  });
  const CliRun run = Cli({"--json", "手机"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "状态：失败\n查询失败，您可以尝试更改搜索词~\n");
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(CliRunTest, UsageErrorsMakeNoRequest) {
  test::LoopbackServer server(test::LoopbackServer::kHttps);
  PointHostsAt(server);
  for (const std::vector<std::string>& args : testing::UsageErrorCases()) {
    const CliRun run = Cli(args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_EQ(run.err.rfind("quenlit-cli: ", 0), 0u) << run.err;
  }
  EXPECT_TRUE(server.requests().empty());
}

// Web search results (UTF-8): abstract, title and the redirect link in one
// match. The third result's link is no web address.
constexpr const char* kWebSearchPage =
    "<div class=\"c-abstract\">第一个<em>摘要</em></div><i>{\"title\":\"第一个<em>标题</em>\","
    "\"url\":\"https://HOST/link?url=AAA\"}'</i><a href=\"http://HOST/link?url=AAA\" "
    "class=\"c-showurl\">\n"
    "<div class=\"c-abstract\">第二个摘要</div><i>{\"title\":\"第二个标题\","
    "\"url\":\"https://HOST/link?url=BBB\"}'</i><a href=\"http://HOST/link?url=BBB\" "
    "class=\"c-showurl\">\n"
    "<div class=\"c-abstract\">第三个摘要</div><i>{\"title\":\"第三个标题\","
    "\"url\":\"javascript:alert(1)\"}'</i>\n";

TEST_F(CliRunTest, ResolveFollowsTheWebSearchRedirect) {
  test::LoopbackServer server(test::LoopbackServer::kHttps);
  const std::string host = PointHostsAt(server);
  server.http().Get("/s", [&host](const httplib::Request&, httplib::Response& res) {
    res.set_content(Replaced(kWebSearchPage, "HOST", host), "text/html; charset=utf-8");
  });
  server.http().Get("/link", [](const httplib::Request& req, httplib::Response& res) {
    // Only AAA redirects; BBB answers without a target.
    if (req.get_param_value("url") == "AAA") {
      res.status = 302;
      res.set_header("Location", "https://example.com/page-a");
    }
    res.set_content("moved", "text/plain");
  });

  const CliRun run = Cli({"--source", "4", "--pages", "1", "--json", "--resolve", "手机"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> expected = {
      R"({"row": 0, "title": "第一个[标题]", "abstract": "第一个『摘要』", )"
      R"("question": "第一个#6标题#0", "answer": "第一个#6摘要#0", )"
      R"("address": "https://)" +
          host + R"(/link?url=AAA", "open": "https://example.com/page-a"})",
      R"({"row": 1, "title": "第二个标题", "abstract": "第二个摘要", "question": "第二个标题", )"
      R"("answer": "第二个摘要", "address": "https://)" +
          host + R"(/link?url=BBB", "open": null})",
      R"({"row": 2, "title": "第三个标题", "abstract": "第三个摘要", "question": "第三个标题", )"
      R"x("answer": "第三个摘要", "address": "javascript:alert(1)", "open": null})x",
  };
  EXPECT_EQ(Lines(run.out), expected);
  // One request for the page, one for each web link; none for the script.
  std::vector<std::string> targets;
  for (const auto& request : server.requests()) targets.push_back(request.target);
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_EQ(targets[1], "/link?url=AAA");
  EXPECT_EQ(targets[2], "/link?url=BBB");

  // The table shows the address that would open.
  const CliRun table = Cli({"--source", "4", "--pages", "1", "--resolve", "手机"});
  EXPECT_EQ(Lines(table.out).front().substr(Lines(table.out).front().rfind(' ') + 1),
            "https://example.com/page-a");
}

class SuggestTest : public CliRunTest {
 protected:
  void SetUp() override {
    CliRunTest::SetUp();
    PointHostsAt(server_);
    server_.http().Get("/seg/su", [](const httplib::Request& req, httplib::Response& res) {
      const std::string keyword = req.get_param_value("wd");
      std::string reply = "window.baidu.sug({q:\"" + keyword + "\",p:false,s:[]});";
      if (keyword == "手机") {
        reply = "window.baidu.sug({q:\"手机\",p:false,s:[\"手机壳\",\"手机号\"]});";
      } else if (keyword == "ab") {
        reply = "window.baidu.sug({q:\"abc\",p:false,s:[]});";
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
  Hosts().SuggestHost = "127.0.0.1:" + std::to_string(test::UnusedLoopbackPort());
  const CliRun run = Cli({"--suggest", "手机"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(std::regex_match(run.err, std::regex("7[0-9][0-9] \\S+\n"))) << run.err;
}

}  // namespace
}  // namespace quenlit
