// quenlit-cli's query runs in-process: JSON lines, resolved addresses, the
// proxy option, usage errors, and pages that are hostile or huge.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/usage_error_cases.h"
#include "cli_run_fixture.h"
#include "support/config_home.h"
#include "support/forward_proxy.h"
#include "support/loopback_server.h"
#include "web/web_settings.h"

namespace quenlit {
namespace {

using testing::CliRun;
using testing::CliRunTest;
using testing::FixtureSitesTest;
using testing::Lines;

// No sources file of the user's takes part in any run here.
const test::ConfigHome kConfigHome;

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

}  // namespace
}  // namespace quenlit
