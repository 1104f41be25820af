#include "query/keyword_suggestions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "support/keywords_on_the_wire.h"
#include "support/loopback_server.h"
#include "support/tcp_listener.h"
#include "text/encoding.h"

namespace quenlit {
namespace {

Text Gbk(const char* utf8) {
  return Utf8ToAnsi(utf8);
}

TEST(UnixTimeMillisTest, JoinsSecondsAndMillisecondsAndPads) {
  const struct {
    LocalClock time;
    bool secondsOnly;
    const char* stamp;
  } cases[] = {
      {{1970, 1, 1, 9, 0, 1, 5}, false, "3601005000000"},  // seven digits, six zeros added
      {{1970, 1, 1, 9, 0, 1, 5}, true, "3601005000"},      // three zeros added
      {{2024, 5, 6, 12, 34, 56, 789}, false, "1714970096789"},
      {{2024, 5, 6, 12, 34, 56, 7}, false, "1714970096007"},
      {{2024, 5, 6, 12, 34, 56, 789}, true, "1714970096"},
      {{2300, 1, 1, 8, 0, 0, 42}, false, "10413792000042"},  // longer than 13: kept whole
      {{2300, 1, 1, 8, 0, 0, 42}, true, "1041379200"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnixTimeMillisAt(c.time, c.secondsOnly), c.stamp) << c.stamp;
  }
}

TEST(UnixTimeMillisTest, NowIsTheClockShiftedToUtcPlusEight) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const long long expected =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() +
      (local.tm_gmtoff - 8 * 3600) * 1000LL;
  const Text stamp = UnixTimeMillis();
  ASSERT_EQ(stamp.size(), 13u);
  EXPECT_NEAR(std::stoll(stamp), expected, 5000);
  EXPECT_EQ(UnixTimeMillis(true).size(), 10u);
}

TEST(SuggestionAddressTest, JoinsTheFivePiecesWithTheKeywordAsOneValue) {
  EXPECT_EQ(SuggestionAddress(Gbk("手机 a&b"), "1714970096789"),
            "https://sp0.baidu.com/5a1Fazu8AA54nxGko9WTAnF6hhy/su?wd=" + Gbk("手机%20a%26b") +
                "&prod=zhidao&_=1714970096789");
}

constexpr const char* kNoCharset = "HTTP/1.1 200 OK\r\nContent-Type: text/javascript\r\n\r\n";

TEST(ReadSuggestions, ListsTheReplysStringsOtherThanTheKeyword) {
  const struct {
    const char* keyword;
    const char* reply;
    int count;
    std::vector<const char*> items;
  } cases[] = {
      {"手机",
       R"(window.baidu.sug({q:"手机",p:false,s:["手机壳","手机号"]});)",
       3,
       {"手机壳", "手机号"}},
      {"abc", R"(window.baidu.sug({q:"abc",p:false,s:[]});)", 1, {}},
      {"abc", R"(window.baidu.sug({q:"abc",p:false,s:["abc"]});)", 2, {}},  // counted, not listed
      {"abc", R"(window.baidu.sug({q:"abc",p:false,s:["ABC","Abc"]});)", 3, {"ABC", "Abc"}},
      {"a", R"({"q":"a","p":false,"g":[{"type":"sug","q":""},{"q":"ab"}]})", 3, {"", "ab"}},
      {"a", R"({"s":["ab"]})", 1, {"ab"}},  // no keyword of its own
      // Not the service's shape, though full of quoted strings.
      {"手机",
       R"(<html><head><title>百度一下</title></head><a href="x">"手机壳"</a></html>)",
       0,
       {}},
      {"手机",
       R"(<html><title>百度安全验证</title><script>var a="手机壳",b="手机号";</script></html>)",
       0,
       {}},
      {"a", R"({"errno":212361,"msg":"spam user","data":["ab","ac"]})", 0, {}},
      {"a", R"(sug({q:"a",s:["ab","ac"]});)", 0, {}},
      {"a", "", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    const Suggestions read = ReadSuggestions(kNoCharset, Gbk(c.reply), Gbk(c.keyword));
    EXPECT_EQ(read.count, c.count);
    std::vector<Text> expected;
    for (const char* item : c.items) expected.push_back(Gbk(item));
    EXPECT_EQ(read.items, expected);
  }
  EXPECT_FALSE(ShowsSuggestions(1));
  EXPECT_TRUE(ShowsSuggestions(2));
}

// A reply may be large: the list takes at most 20 items of at most 256
// bytes, those equal to the keyword not taking a place; a reply past 64 kB is
// not read.
TEST(ReadSuggestions, AHugeReplyGivesABoundedList) {
  const auto reply = [](const std::vector<std::string>& items) {
    std::string text = "window.baidu.sug({q:\"k\",p:false,s:[";
    for (const std::string& item : items) text += "\"" + item + "\",";
    if (!items.empty()) text.pop_back();
    return text + "]});";
  };
  std::vector<std::string> many = {"k"};
  for (int i = 0; i < 30; ++i) many.push_back("s" + std::to_string(i));
  const struct {
    std::string reply;
    int count;
    std::size_t items;
    std::string last;
  } cases[] = {
      {reply(many), 32, 20, "s19"},
      {reply({std::string(kMaxSuggestionBytes + 1, 'x'), std::string(kMaxSuggestionBytes, 'y')}), 3,
       1, std::string(kMaxSuggestionBytes, 'y')},  // the long item counts but is left out
      {reply({std::string(70'000, 'x'), "short"}), 0, 0, ""},
  };
  for (const auto& c : cases) {
    const Suggestions read = ReadSuggestions(kNoCharset, c.reply, "k");
    EXPECT_EQ(read.count, c.count) << c.last;
    ASSERT_EQ(read.items.size(), c.items) << c.last;
    if (!read.items.empty()) {
      EXPECT_EQ(read.items.back(), c.last);
    }
  }
}

// Replies the fetch tests' server gives for these keywords, as sent.
struct Canned {
  const char* keyword;
  const char* contentType;
  std::string body;
  std::vector<const char*> items;  // what the list then holds, UTF-8
  bool shown;
};
const Canned kCanned[] = {
    {"html",
     "text/html",
     Utf8ToAnsi(R"(<!DOCTYPE html><html><title>百度一下</title><a href="/">"a"</a>)"),
     {},
     false},
    {"verify",
     "text/html; charset=utf-8",
     R"(<html><head><title>百度安全验证</title></head><body>"网络不给力，请稍后重试"</body></html>)",
     {},
     false},
    {"json", "application/json", R"({"errno":212361,"msg":"spam user"})", {}, false},
    {"utf8",
     "text/javascript; charset=utf-8",
     R"(window.baidu.sug({q:"utf8",p:false,s:["百度知道","百度地图"]});)",
     {"百度知道", "百度地图"},
     true},
    {"gbk",
     "text/javascript",
     Utf8ToAnsi(R"({"q":"gbk","g":[{"q":"百度知道"}]})"),
     {"百度知道"},
     true},
};

class SuggestionFetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosts_.SuggestHost = "127.0.0.1:" + std::to_string(server_.port());
    hosts_.SuggestPathSegment = "seg";
    server_.http().Get("/seg/su", [](const httplib::Request& req, httplib::Response& res) {
      const std::string keyword = req.get_param_value("wd");  // UTF-8 on the wire
      std::string reply = "window.baidu.sug({q:\"" + keyword + "\",p:false,s:[]});";
      if (keyword == "手机")
        reply = R"(window.baidu.sug({q:"手机",p:false,s:["手机壳","手机号"]});)";
      if (keyword == "ab") reply = R"(window.baidu.sug({q:"abc",p:false,s:["ab","abd"]});)";
      for (const Canned& canned : kCanned) {
        if (keyword == canned.keyword) {
          res.set_content(canned.body, canned.contentType);
          return;
        }
      }
      res.set_content(Utf8ToAnsi(reply), "text/javascript");
    });
  }

  test::LoopbackServer server_{test::LoopbackServer::kHttps};
  SiteHosts hosts_;
};

TEST_F(SuggestionFetchTest, OneRequestGivesTheListAndItsCount) {
  const SuggestionReply reply = FetchSuggestions(Gbk("手机"), hosts_);
  EXPECT_EQ(reply.suggestions.count, 3);
  EXPECT_EQ(reply.suggestions.items, (std::vector<Text>{Gbk("手机壳"), Gbk("手机号")}));
  EXPECT_EQ(reply.status, "200 OK");
  ASSERT_EQ(server_.requests().size(), 1u);
  const std::string target = server_.requests()[0].target;
  EXPECT_EQ(target.rfind("/seg/su?wd=", 0), 0u) << target;
  EXPECT_NE(target.find("&prod=zhidao&_="), std::string::npos) << target;

  const SuggestionReply one = FetchSuggestions("ab", hosts_);
  EXPECT_EQ(one.suggestions.count, 3);
  EXPECT_EQ(one.suggestions.items, std::vector<Text>{"abd"});
}

TEST_F(SuggestionFetchTest, TheServiceReadsTheWholeKeywordAndTheStamp) {
  for (const auto& c : test::kKeywordsOnTheWire) {
    SCOPED_TRACE(c.keyword);
    const std::size_t before = server_.requests().size();
    FetchSuggestions(Gbk(c.keyword), hosts_);
    ASSERT_EQ(server_.requests().size(), before + 1);
    const std::string target = server_.requests().back().target;
    const std::string head = "/seg/su?wd=" + std::string(c.wire) + "&prod=zhidao&_=";
    ASSERT_EQ(target.substr(0, head.size()), head);
    EXPECT_EQ(target.size(), head.size() + 13);
    EXPECT_EQ(target.find_first_not_of("0123456789", head.size()), std::string::npos);
  }
}

TEST_F(SuggestionFetchTest, AFailedFetchGivesAnEmptyListAndNamesTheError) {
  hosts_.SuggestHost = "127.0.0.1:" + std::to_string(test::UnusedLoopbackPort());
  const SuggestionReply reply = FetchSuggestions("abc", hosts_);
  EXPECT_EQ(reply.suggestions.count, 0);
  EXPECT_TRUE(reply.suggestions.items.empty());
  EXPECT_EQ(reply.status.substr(0, 1), "7") << reply.status;
}

// Only the service's shapes fill the list, decoded as the reply declares.
TEST_F(SuggestionFetchTest, TheReplysShapeAndCharsetDecideTheList) {
  for (const Canned& c : kCanned) {
    const SuggestionReply reply = FetchSuggestions(c.keyword, hosts_);
    std::vector<Text> expected;
    for (const char* item : c.items) expected.push_back(Gbk(item));
    EXPECT_EQ(reply.suggestions.items, expected) << c.keyword;
    EXPECT_EQ(ShowsSuggestions(reply.suggestions.count), c.shown) << c.keyword;
    EXPECT_EQ(reply.status, "200 OK") << c.keyword;
  }
}

}  // namespace
}  // namespace quenlit
