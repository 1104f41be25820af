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

TEST(ParseSuggestions, ListsQuotedStringsOtherThanTheKeyword) {
  const struct {
    const char* keyword;
    const char* reply;
    int count;
    std::vector<const char*> items;
  } cases[] = {
      {"手机", R"(sug({q:"手机",s:["手机壳","手机号"]});)", 3, {"手机壳", "手机号"}},
      {"abc", "no quotes at all", 0, {}},
      {"abc", "", 0, {}},
      {"abc", R"(sug({q:"abc"}))", 1, {}},
      {"abc", R"(sug({q:"abc",s:["abc"]}))", 2, {}},
      {"abc", R"(sug({q:"abc",s:["ABC","Abc"]}))", 3, {"ABC", "Abc"}},  // case counts
      {"a", R"(["",""])", 2, {"", ""}},
      {"a", "\"unclosed", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    const std::optional<Suggestions> parsed = ParseSuggestions(Gbk(c.reply), Gbk(c.keyword));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->count, c.count);
    std::vector<Text> expected;
    for (const char* item : c.items) expected.push_back(Gbk(item));
    EXPECT_EQ(parsed->items, expected);
  }
  EXPECT_FALSE(ShowsSuggestions(1));
  EXPECT_TRUE(ShowsSuggestions(2));
}

// A reply may hold megabytes: the list takes at most 20 items of at most
// 256 bytes, from the first 64 kB.
TEST(ParseSuggestions, AHugeReplyGivesABoundedList) {
  const auto quoted = [](const std::string& text) { return "\"" + text + "\","; };
  std::string many = "[";
  for (int i = 0; i < 30; ++i) many += quoted("s" + std::to_string(i));
  const std::string longItem = "[" + quoted(std::string(300, 'x')) + quoted("short") + "]";
  const std::string hugeItem = "[" + quoted(std::string(10'000'000, 'x')) + quoted("short") + "]";
  std::string farItem = "[" + quoted("near") + std::string(70'000, ' ') + quoted("far") + "]";
  const struct {
    std::string reply;
    int count;
    std::size_t items;
    std::string last;
  } cases[] = {
      {many + "]", 30, 20, "s19"},
      {longItem, 2, 1, "short"},  // the long item counts but is left out
      {hugeItem, 0, 0, ""},       // its closing quote lies past 64 kB, unread
      {farItem, 1, 1, "near"},
  };
  for (const auto& c : cases) {
    const std::optional<Suggestions> parsed = ParseSuggestions(c.reply, "k");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->count, c.count) << c.last;
    ASSERT_EQ(parsed->items.size(), c.items) << c.last;
    if (!parsed->items.empty()) {
      EXPECT_EQ(parsed->items.back(), c.last);
    }
    for (const Text& item : parsed->items) EXPECT_LE(item.size(), kMaxSuggestionBytes);
  }
}

class SuggestionFetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosts_.SuggestHost = "127.0.0.1:" + std::to_string(server_.port());
    hosts_.SuggestPathSegment = "seg";
    server_.http().Get("/seg/su", [](const httplib::Request& req, httplib::Response& res) {
      const std::string keyword = req.get_param_value("wd");  // UTF-8 on the wire
      std::string reply = "sug({q:\"" + keyword + "\",s:[]});";
      if (keyword == "手机") reply = R"(sug({q:"手机",s:["手机壳","手机号"]});)";
      if (keyword == "ab") reply = R"(sug({q:"abc",s:[]});)";
      res.set_content(Utf8ToAnsi(reply), "text/javascript");
    });
  }

  test::LoopbackServer server_{test::LoopbackServer::kHttps};
  SiteHosts hosts_;
};

TEST_F(SuggestionFetchTest, OneRequestGivesTheListAndItsCount) {
  const SuggestionReply reply = FetchSuggestions(Gbk("手机"), hosts_);
  ASSERT_TRUE(reply.suggestions);
  EXPECT_EQ(reply.suggestions->count, 3);
  EXPECT_EQ(reply.suggestions->items, (std::vector<Text>{Gbk("手机壳"), Gbk("手机号")}));
  EXPECT_EQ(reply.status, "200 OK");
  ASSERT_EQ(server_.requests().size(), 1u);
  const std::string target = server_.requests()[0].target;
  EXPECT_EQ(target.rfind("/seg/su?wd=", 0), 0u) << target;
  EXPECT_NE(target.find("&prod=zhidao&_="), std::string::npos) << target;

  const SuggestionReply one = FetchSuggestions("ab", hosts_);
  ASSERT_TRUE(one.suggestions);
  EXPECT_EQ(one.suggestions->count, 1);
  EXPECT_EQ(one.suggestions->items, std::vector<Text>{"abc"});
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
  ASSERT_TRUE(reply.suggestions);
  EXPECT_EQ(reply.suggestions->count, 0);
  EXPECT_TRUE(reply.suggestions->items.empty());
  EXPECT_EQ(reply.status.substr(0, 1), "7") << reply.status;
}

}  // namespace
}  // namespace quenlit
