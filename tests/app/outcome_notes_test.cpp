#include "cli/outcome_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "query/gbk_literal.h"
#include "text/escaped.h"

namespace quenlit {
namespace {

using testing::Escaped;
using testing::G;

constexpr const char* kHost = "zhidao.baidu.com";

PageVerdict Fetched(std::size_t bytes) {
  return {PageVerdictKind::kFetched, kHost, "", false, bytes};
}
PageVerdict Blocked(std::string_view reasonUtf8) {
  return {PageVerdictKind::kBlocked, kHost, G(reasonUtf8), false, 900};
}
PageVerdict Failed(std::string_view reasonUtf8) {
  return {PageVerdictKind::kNotFetched, kHost, G(reasonUtf8), true, 0};
}
PageVerdict Refused(std::string_view status) {
  return {PageVerdictKind::kNotFetched, kHost, std::string(status), false, 10};
}

struct Case {
  const char* what;
  std::vector<PageVerdict> verdicts;
  int pageCount;
  bool rowsFound;
  int exitCode;                    // of a query that did not end with "状态：完成"
  std::string pane;                // UTF-8
  std::vector<std::string> notes;  // UTF-8
};

// The engine's outcome of each case, worded by the command line (its notes
// and exit status) and by pane 1.
TEST(OutcomeNotes, TellTheCausesApart) {
  const std::string kChange = "取到的页面中没有找到结果，可以尝试更改搜索词";
  const std::vector<Case> cases = {
      {"rows on every page", {Fetched(90000), Fetched(90000)}, 2, true, kExitDone, "", {}},
      {"rows, a page in the middle missing",
       {Fetched(90000), Failed("连接被重置"), Fetched(90000)},
       3,
       true,
       kExitDone,
       "",
       {"第2页未取到：zhidao.baidu.com 没有回应（连接被重置）"}},
      {"rows, then refused: the rest not requested",
       {Fetched(90000), Blocked("百度安全验证")},
       5,
       true,
       kExitDone,
       "",
       {"第2页未取到：站点要求安全验证（百度安全验证）", "第3至5页未请求：站点已要求安全验证"}},
      {"rows, then a time-out: the rest not requested",
       {Fetched(90000), Failed("连接超时")},
       5,
       true,
       kExitDone,
       "",
       {"第2页未取到：无法连接到 zhidao.baidu.com（连接超时）", "第3至5页未请求：站点超时"}},
      {"refused on the first page",
       {Blocked("百度安全验证")},
       2,
       false,
       kExitBlocked,
       "查询失败，站点要求安全验证（百度安全验证），请稍后再试",
       {"站点 zhidao.baidu.com 要求安全验证（百度安全验证），请稍后再试"}},
      {"refused after an empty page",
       {Fetched(5000), Blocked("HTTP 429")},
       2,
       false,
       kExitBlocked,
       "查询失败，站点要求安全验证（HTTP 429），请稍后再试",
       {"站点 zhidao.baidu.com 要求安全验证（HTTP 429），请稍后再试"}},
      {"every page timed out",
       {Failed("连接超时"), Failed("连接超时")},
       2,
       false,
       kExitNotFetched,
       "查询失败，无法连接到 zhidao.baidu.com（连接超时）",
       {"没有取到任何页面：无法连接到 zhidao.baidu.com（连接超时）"}},
      {"every page answered 503",
       {Refused("HTTP 503")},
       1,
       false,
       kExitNotFetched,
       "查询失败，zhidao.baidu.com 没有返回页面（HTTP 503）",
       {"没有取到任何页面：zhidao.baidu.com 没有返回页面（HTTP 503）"}},
      {"small pages, nothing matched",
       {Fetched(30000), Fetched(30000)},
       2,
       false,
       kExitNothingFound,
       "查询失败，您可以尝试更改搜索词~",
       {kChange}},
      {"one page arrived, one failed, nothing matched",
       {Failed("无法解析主机名"), Fetched(3000)},
       2,
       false,
       kExitNothingFound,
       "查询失败，您可以尝试更改搜索词~",
       {"第1页未取到：无法连接到 zhidao.baidu.com（无法解析主机名）", kChange}},
      {"a large page gave nothing: the layout may have changed",
       {Fetched(30000), Fetched(200 * 1024)},
       2,
       false,
       kExitNothingFound,
       "查询失败，您可以尝试更改搜索词~（页面比通常的无结果页大，站点的页面布局可能已改变）",
       {kChange + "；但页面比通常的无结果页大（200 KB），站点的页面布局可能已改变"}},
      {"cut off after the headers: the site answered",
       {Failed("响应不完整")},
       1,
       false,
       kExitNotFetched,
       "查询失败，zhidao.baidu.com 的回应不完整（响应不完整）",
       {"没有取到任何页面：zhidao.baidu.com 的回应不完整（响应不完整）"}},
      {"timed out mid-body",
       {Failed("传输超时")},
       1,
       false,
       kExitNotFetched,
       "查询失败，zhidao.baidu.com 的回应不完整（传输超时）",
       {"没有取到任何页面：zhidao.baidu.com 的回应不完整（传输超时）"}},
      {"a redirect loop",
       {Failed("重定向次数过多")},
       1,
       false,
       kExitNotFetched,
       "查询失败，zhidao.baidu.com 的重定向未能完成（重定向次数过多）",
       {"没有取到任何页面：zhidao.baidu.com 的重定向未能完成（重定向次数过多）"}},
      {"the proxy refused",
       {Failed("代理服务器无法连接")},
       1,
       false,
       kExitNotFetched,
       "查询失败，无法通过代理服务器连接到 zhidao.baidu.com（代理服务器无法连接）",
       {"没有取到任何页面：无法通过代理服务器连接到 zhidao.baidu.com（代理服务器无法连接）"}},
      {"userinfo of a redirect is not shown",
       {{PageVerdictKind::kNotFetched, "user:secret@zhidao.baidu.com", G("无法连接"), true, 0}},
       1,
       false,
       kExitNotFetched,
       "查询失败，无法连接到 zhidao.baidu.com（无法连接）",
       {"没有取到任何页面：无法连接到 zhidao.baidu.com（无法连接）"}},
      {"a verification host with userinfo",
       {{PageVerdictKind::kBlocked, "a:b@zhidao.baidu.com", "x:y@wappass.baidu.com", false, 0}},
       1,
       false,
       kExitBlocked,
       "查询失败，站点要求安全验证（wappass.baidu.com），请稍后再试",
       {"站点 zhidao.baidu.com 要求安全验证（wappass.baidu.com），请稍后再试"}},
      {"a JSON refusal's token in words",
       {Blocked("212361")},
       1,
       false,
       kExitBlocked,
       "查询失败，站点要求安全验证（站点拒绝了自动请求），请稍后再试",
       {"站点 zhidao.baidu.com 要求安全验证（站点拒绝了自动请求），请稍后再试"}},
      {"no page at all",
       {},
       1,
       false,
       kExitNothingFound,
       "查询失败，您可以尝试更改搜索词~",
       {kChange}},
  };
  for (const Case& c : cases) {
    const QueryOutcome outcome = DescribeOutcome(c.verdicts, c.pageCount, c.rowsFound);
    if (c.rowsFound) {
      EXPECT_EQ(outcome.kind, OutcomeKind::kRowsFound) << c.what;
    } else {
      EXPECT_EQ(FailedQueryStatus(outcome.kind), c.exitCode) << c.what;
    }
    const Text pane = OutcomePaneText(outcome);
    EXPECT_EQ(pane, G(c.pane)) << c.what << ": " << Escaped(pane);
    std::vector<Text> notes;
    for (const std::string& note : c.notes) notes.push_back(G(note));
    EXPECT_EQ(OutcomeNotes(outcome), notes) << c.what;
  }
}

// A further group of pages names its missing pages by their own numbers.
TEST(OutcomeNotes, CountFromTheGroupsFirstPage) {
  const QueryOutcome missing = DescribeOutcome(std::vector{Fetched(90000), Failed("连接被重置")}, 2,
                                               true, kTypicalEmptyPageBytes, 3);
  EXPECT_EQ(OutcomeNotes(missing),
            std::vector<Text>{G("第4页未取到：zhidao.baidu.com 没有回应（连接被重置）")});
  const QueryOutcome stopped = DescribeOutcome(std::vector{Fetched(90000), Blocked("百度安全验证")},
                                               5, true, kTypicalEmptyPageBytes, 6);
  ASSERT_EQ(OutcomeNotes(stopped).size(), 2u);
  EXPECT_EQ(OutcomeNotes(stopped)[1], G("第8至10页未请求：站点已要求安全验证"));
}

}  // namespace
}  // namespace quenlit
