// Why a query failed or lost pages, told apart through the engine against the
// fixture sites: verification answers, failed transfers, pages that arrived
// with nothing in them; and pages read by the charset they declare.

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <optional>
#include <string>

#include "engine_fixture.h"
#include "support/tcp_listener.h"
#include "text/encoding.h"
#include "web/fetch_result.h"
#include "web/web_settings.h"

namespace quenlit {
namespace {

using Answer = test::FixtureSites::Answer;
using test::RawRequest;
using testing::G;

Answer Body(std::string body, int status = 200, std::string type = "text/html") {
  return [=](const httplib::Request&, httplib::Response& response) {
    response.status = status;
    response.set_content(body, type);
  };
}

class QueryFailureTest : public testing::EngineTest {
 protected:
  // The fixture server's own address under another name, standing in for a
  // verification host.
  std::string VerificationHost() { return "localhost:" + std::to_string(sites_.server().port()); }
  SearchRequest AnswersRequest(int pages) {
    SearchRequest request = Request(1, pages, "手机");
    request.verificationHosts = {VerificationHost()};
    return request;
  }
  Text Pane1() const { return events_.Progress().back(); }
};

TEST_F(QueryFailureTest, EachCauseHasItsOwnTextAndCode) {
  const std::string captcha = "https://" + VerificationHost() + "/static/captcha/tuxing.html";
  struct Case {
    const char* name;
    Answer answer;
    OutcomeKind kind;
    std::string pane;  // UTF-8; a prefix for the blocked cases
    std::size_t requests;
  };
  const std::string blocked = "查询失败，站点要求安全验证（";
  const std::vector<Case> cases = {
      {"verification title",
       Body("<html><head><title>百度安全验证</title></head><body>...</body></html>"),
       OutcomeKind::kBlocked, blocked, 1},
      {"redirect to the verification host",
       [&](const httplib::Request&, httplib::Response& response) {
         response.status = 302;
         response.set_header("Location", captcha);
       },
       OutcomeKind::kBlocked, blocked, 1},
      {"short reload page",
       Body("<html><script>location.replace(location.href.replace(\"https://\",\"http://\"));"
            "</script></html>"),
       OutcomeKind::kBlocked, blocked, 1},
      {"script to the verification host",
       Body("<html><script>location.href = '" + captcha + "';</script></html>"),
       OutcomeKind::kBlocked, blocked, 1},
      {"short page titled as the network warning",
       Body("<html><head><title>网络不给力</title></head><body>...</body></html>"),
       OutcomeKind::kBlocked, blocked, 1},
      {"JSON refusal", Body(R"({"errno":-1,"errmsg":"spam user"})", 200, "application/json"),
       OutcomeKind::kBlocked, blocked, 1},
      {"JSON anti flag", Body(R"({"antiFlag":1,"data":[]})", 200, "application/json"),
       OutcomeKind::kBlocked, blocked, 1},
      {"HTTP 403", Body("forbidden", 403), OutcomeKind::kBlocked, blocked, 1},
      {"HTTP 429", Body("slow down", 429), OutcomeKind::kBlocked, blocked, 1},
      {"HTTP 404 on every page", Body("gone", 404), OutcomeKind::kNotFetched,
       "查询失败，127.0.0.1:" + std::to_string(sites_.server().port()) +
           " 没有返回页面（HTTP 404）",
       3},
      {"pages without results", Body("<html><body><p>没有找到相关结果</p></body></html>"),
       OutcomeKind::kNothingFound, "查询失败，您可以尝试更改搜索词~", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int page = 1; page <= 3; ++page) sites_.AnswerPage(1, page, c.answer);
    const std::size_t before = sites_.SearchTargets().size();
    Query(AnswersRequest(3));
    // Once a page is blocked the query asks for no more.
    EXPECT_EQ(sites_.SearchTargets().size() - before, c.requests);
    EXPECT_EQ(Pane1().rfind(G(c.pane), 0), 0u) << AnsiToUtf8(Pane1());
    EXPECT_EQ(events_.States().back(), G("状态：失败"));
    ASSERT_FALSE(events_.Ends().empty());
    EXPECT_FALSE(events_.Ends().back().completed);
    EXPECT_EQ(events_.Ends().back().outcome.kind, c.kind);
  }
  for (const RawRequest& request : sites_.server().requests()) {
    EXPECT_EQ(request.target.find("/static/captcha"), std::string::npos) << "followed the redirect";
  }
}

TEST_F(QueryFailureTest, AnUnreachableSiteIsNamedWithTheReason) {
  SearchRequest request = AnswersRequest(2);
  const std::string host = "127.0.0.1:" + std::to_string(test::UnusedLoopbackPort());
  request.row.searchAddress = "https://" + host + "/zhidao/search?word=";
  Query(std::move(request));
  EXPECT_EQ(AnsiToUtf8(Pane1()), "查询失败，无法连接到 " + host + "（" +
                                     AnsiToUtf8(FailureReason(FetchFailure::kConnect)) + "）");
  EXPECT_EQ(events_.Ends().back().outcome.kind, OutcomeKind::kNotFetched);
}

// The site answered, then the transfer failed: the text says so, and names
// the redirects or the proxy where they failed.
TEST_F(QueryFailureTest, AFailedTransferIsWordedByWhatFailed) {
  const std::string host = "127.0.0.1:" + std::to_string(sites_.server().port());
  struct Case {
    const char* name;
    Answer answer;
    std::optional<std::string> proxy;
    std::string pane;  // UTF-8
  };
  const Answer cutOff = [](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(100'000, "text/html",
                                  [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                    sink.write("<html>", 6);
                                    return false;  // the connection closes mid-body
                                  });
  };
  const Answer loop = [](const httplib::Request& request, httplib::Response& response) {
    response.status = 302;
    response.set_header("Location", request.target);
  };
  const std::string unusedProxy = "127.0.0.1:" + std::to_string(test::UnusedLoopbackPort());
  const std::vector<Case> cases = {
      {"cut off mid-body", cutOff, std::nullopt,
       "查询失败，" + host + " 的回应不完整（响应不完整）"},
      {"a redirect loop", loop, std::nullopt,
       "查询失败，" + host + " 的重定向未能完成（重定向次数过多）"},
      {"a refused proxy", Body("page"), unusedProxy,
       "查询失败，无法通过代理服务器连接到 " + host + "（代理服务器无法连接）"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sites_.AnswerPage(1, 1, c.answer);
    SetProxyOverride(c.proxy);
    Query(AnswersRequest(1));
    SetProxyOverride(std::nullopt);
    EXPECT_EQ(AnsiToUtf8(Pane1()), c.pane);
    EXPECT_EQ(events_.Ends().back().outcome.kind, OutcomeKind::kNotFetched);
  }
}

TEST_F(QueryFailureTest, AMissingPageAmidResultsLeavesTheQueryDone) {
  // Page 2 blocked: page 1's rows stand, page 3 is not asked for, and the
  // outcome tells both. (Fetched together, page 3 goes out beside page 2.)
  sites_.AnswerPage(1, 2, Body("forbidden", 403));
  SearchRequest oneAtATime = AnswersRequest(3);
  oneAtATime.row.traits.pagesAtOnce = 1;
  Query(oneAtATime);
  EXPECT_EQ(events_.Rows().size(), 3u);
  EXPECT_EQ(events_.States().back(), G("状态：完成"));
  EXPECT_EQ(sites_.SearchTargets().size(), 2u);
  const QueryEnd end = events_.Ends().back();
  EXPECT_TRUE(end.completed);
  EXPECT_EQ(end.outcome.kind, OutcomeKind::kRowsFound);
  ASSERT_EQ(end.outcome.verdicts.size(), 2u) << "page 3 not asked for";
  EXPECT_EQ(end.outcome.verdicts[0].kind, PageVerdictKind::kFetched);
  EXPECT_EQ(end.outcome.verdicts[1].kind, PageVerdictKind::kBlocked);
  EXPECT_EQ(end.outcome.pageCount, 3);
}

TEST_F(QueryFailureTest, PagesAreReadByTheCharsetTheyDeclare) {
  // Each source's usual page, sent in the other encoding and saying so.
  struct Case {
    int source;
    const char* contentType;
    bool sendUtf8;
    const char* meta;
  };
  const std::vector<Case> cases = {
      {1, "text/html; charset=UTF-8", true, ""},
      {1, "text/html", true, "<meta charset=\"utf-8\">"},
      {0, "text/html; charset=gbk", false, ""},
      {0, "text/html", false,
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.source) + " " + c.contentType + c.meta);
    Query(c.source, 1, "手机");
    const std::vector<RowCells> expected = events_.Rows();
    ASSERT_FALSE(expected.empty());
    const std::string page = sites_.Page(c.source, 1);
    const std::string utf8 = c.source == 1 ? AnsiToUtf8(page) : page;
    const std::string body = std::string(c.meta) + (c.sendUtf8 ? utf8 : Utf8ToAnsi(utf8));
    sites_.AnswerPage(c.source, 1, Body(body, 200, c.contentType));
    Query(c.source, 1, "手机");
    EXPECT_EQ(events_.Rows(), expected);
    EXPECT_EQ(events_.States().back(), G("状态：完成"));
    sites_.AnswerPage(c.source, 1, nullptr);
  }
}

// A redirect's own body is no page: only the page it leads to is read, by
// either request routine.
TEST_F(QueryFailureTest, ARedirectsOwnBodyIsNotRead) {
  for (const int source : {0, 3}) {  // the two routines, each with a second page
    SCOPED_TRACE(source);
    sites_.AnswerPage(source, 1, Body(sites_.Page(source, 2)));
    Query(source, 1, "手机");
    const std::vector<RowCells> expected = events_.Rows();
    ASSERT_FALSE(expected.empty());
    sites_.AnswerPage(source, 1,
                      [this, source](const httplib::Request& request, httplib::Response& response) {
                        response.status = 302;
                        response.set_header("Location", request.target + "&pn=10");
                        response.set_content(sites_.Page(source, 1), "text/html");
                      });
    Query(source, 1, "手机");
    EXPECT_EQ(events_.Rows(), expected);
    sites_.AnswerPage(source, 1, nullptr);
  }
}

TEST_F(QueryFailureTest, CookiesGoToTheLaterPagesOfTheSameQueryOnly) {
  sites_.AnswerPage(3, 1, [this](const httplib::Request&, httplib::Response& response) {
    response.set_header("Set-Cookie", "BAIDUID=abc123:FG=1; path=/; domain=.baidu.com");
    response.set_content(sites_.Page(3, 1), "text/html");
  });
  Query(3, 3, "手机");
  Query(3, 1, "手机");
  std::vector<std::optional<std::string>> cookies;
  for (const RawRequest& request : sites_.server().requests()) {
    cookies.push_back(request.header("Cookie"));
  }
  const std::vector<std::optional<std::string>> expected = {std::nullopt, "BAIDUID=abc123:FG=1",
                                                            "BAIDUID=abc123:FG=1", std::nullopt};
  EXPECT_EQ(cookies, expected);
}

TEST_F(QueryFailureTest, CookiesOverTheCapAreDroppedAndSaid) {
  sites_.AnswerPage(3, 1, [this](const httplib::Request&, httplib::Response& response) {
    for (int i = 0; i < 60; ++i) response.set_header("Set-Cookie", "c" + std::to_string(i) + "=1");
    response.set_content(sites_.Page(3, 1), "text/html");
  });
  Query(3, 2, "手机");
  const std::vector<Text> progress = events_.Progress();
  EXPECT_NE(std::ranges::find(progress, G("已丢弃超出上限的Cookie10个（每个站点最多50个，每个最多"
                                          "4096字节）")),
            progress.end());
  const std::optional<std::string> sent = sites_.server().requests().back().header("Cookie");
  ASSERT_TRUE(sent);
  EXPECT_EQ(std::count(sent->begin(), sent->end(), '='), 50);
}

TEST_F(QueryFailureTest, WebSearchRowsWithoutAddressesStillEndDone) {
  SearchRequest request = Request(4, 1, "手机");
  request.row.addressPattern = "never-in-the-page-(\\d+)";
  Query(std::move(request));
  EXPECT_FALSE(events_.Rows().empty());
  EXPECT_EQ(events_.States().back(), G("状态：完成"));
  EXPECT_TRUE(Pane1().starts_with(G("处理耗时：")));
}

}  // namespace
}  // namespace quenlit
