/*
 * Checks the keyword suggestions from the time stamp and request address to the list the user
 * sees. The controls are held in memory, so a test sets the keyword, calls the code and reads the
 * list back. Parsing is tested on literal replies. Fetching goes to a local HTTPS server, reached
 * by changing the shared Hosts() settings, which are put back after each test. The number of
 * quoted strings in a reply decides whether the list shows.
 */
#include "ui/keyword_suggestions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "platform/control_names.h"
#include "platform/memory_controls.h"
#include "support/keywords_on_the_wire.h"
#include "support/loopback_server.h"
#include "support/tcp_listener.h"
#include "text/encoding.h"

namespace quenlit {
namespace {

// Keywords and replies are handled in the ANSI encoding, while the literals here are UTF-8.
Text Gbk(const char* utf8) {
  return Utf8ToAnsi(utf8);
}

// The clock is read as UTC+8: 09:00:01 on 1 January 1970 is 3601 seconds, and 5 milliseconds are
// written as 005, which gives 3601005 before the zeros. The expected seconds forms are the first
// ten digits of the millisecond ones.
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
  // The stamp takes the local wall clock as if it were UTC+8. On a machine set to UTC it is
  // therefore 28,800,000 ms behind the true time, and on one at UTC+8 the two agree.
  const long long expected =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() +
      (local.tm_gmtoff - 8 * 3600) * 1000LL;
  const Text stamp = UnixTimeMillis();
  ASSERT_EQ(stamp.size(), 13u);
  // The clock is read twice, here and inside UnixTimeMillis, so a few seconds' difference is
  // allowed.
  EXPECT_NEAR(std::stoll(stamp), expected, 5000);
  EXPECT_EQ(UnixTimeMillis(true).size(), 10u);
}

// The space and the ampersand are escaped, so the ampersand cannot start a new parameter. The
// Chinese characters stay as raw ANSI bytes.
TEST(SuggestionAddressTest, JoinsTheFivePiecesWithTheKeywordAsOneValue) {
  EXPECT_EQ(SuggestionAddress(Gbk("手机 a&b"), "1714970096789"),
            "https://sp0.baidu.com/5a1Fazu8AA54nxGko9WTAnF6hhy/su?wd=" + Gbk("手机%20a%26b") +
                "&prod=zhidao&_=1714970096789");
}

// Starts each test with the suggestion list hidden, so a visible list is the work of the code
// under test.
class SuggestionListTest : public ::testing::Test {
 protected:
  void SetUp() override { controls.SetVisible(names::kSuggestionList, false); }

  std::vector<Text> Items() {
    std::vector<Text> items;
    for (int i = 0; i < controls.ItemCount(names::kSuggestionList); ++i) {
      items.push_back(controls.ItemText(names::kSuggestionList, i));
    }
    return items;
  }

  MemoryControls controls;
};

// The result counts every closed quoted string, including those equal to the keyword, which are
// not listed. The first reply has three strings, one of them the keyword, so it returns 3 and
// lists two. Empty strings count and are listed too.
TEST_F(SuggestionListTest, ParseListsQuotedStringsOtherThanTheKeyword) {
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
    controls.ClearItems(names::kSuggestionList);
    // A leftover item shows that parsing clears the list first, even when the reply has nothing to
    // add.
    controls.AddItem(names::kSuggestionList, "old");
    controls.SetText(names::kKeywordBox, Gbk(c.keyword));
    EXPECT_EQ(ParseSuggestions(controls, Gbk(c.reply)), c.count);
    std::vector<Text> expected;
    for (const char* item : c.items) expected.push_back(Gbk(item));
    EXPECT_EQ(Items(), expected);
  }
}

TEST_F(SuggestionListTest, PickingCopiesTheCurrentItemIntoTheKeywordBox) {
  std::vector<std::string> changed;
  controls.SetTextChangedHook([&](std::string_view name) { changed.emplace_back(name); });
  controls.AddItem(names::kSuggestionList, Gbk("手机壳"));
  controls.AddItem(names::kSuggestionList, Gbk("手机号"));
  OnSuggestionPicked(controls);  // nothing current yet
  EXPECT_EQ(controls.GetText(names::kKeywordBox), "");
  controls.SetCurrentIndex(names::kSuggestionList, 1);
  OnSuggestionPicked(controls);
  EXPECT_EQ(controls.GetText(names::kKeywordBox), Gbk("手机号"));
  // One change in all: the pick with no current item did not touch the keyword box.
  EXPECT_EQ(changed, std::vector<std::string>{std::string(names::kKeywordBox)});

  controls.SetVisible(names::kSuggestionList, true);
  HideSuggestions(controls);
  EXPECT_FALSE(controls.IsVisible(names::kSuggestionList));
  EXPECT_TRUE(Items().empty());
}

// Points the process-wide Hosts() at a local server whose reply depends on the keyword.
class SuggestionFetchTest : public SuggestionListTest {
 protected:
  void SetUp() override {
    // This override replaces the base one, which must be called by name to hide the list.
    SuggestionListTest::SetUp();
    saved_ = Hosts();
    Hosts().SuggestHost = "127.0.0.1:" + std::to_string(server_.port());
    Hosts().SuggestPathSegment = "seg";
    server_.http().Get("/seg/su", [this](const httplib::Request& req, httplib::Response& res) {
      const std::string keyword = req.get_param_value("wd");  // UTF-8 on the wire
      std::string reply = "sug({q:\"" + keyword + "\",s:[]});";
      if (keyword == "手机") reply = R"(sug({q:"手机",s:["手机壳","手机号"]});)";
      // The quoted string differs from the keyword on purpose, so it is listed although it is the
      // only one.
      if (keyword == "ab") reply = R"(sug({q:"abc",s:[]});)";
      if (keyword == "slow") {
        // The user types on while this reply is on its way; the newer
        // keyword's request has already filled the list.
        controls.SetText(names::kKeywordBox, "slower");
        controls.ClearItems(names::kSuggestionList);
        controls.AddItem(names::kSuggestionList, "slower one");
        controls.AddItem(names::kSuggestionList, "slower two");
        controls.SetVisible(names::kSuggestionList, true);
        reply = R"(["slow","old one","old two"])";
      }
      // The reply goes out in ANSI, although the keyword came in as UTF-8.
      res.set_content(Utf8ToAnsi(reply), "text/javascript");
    });
  }
  // Hosts() outlives the test, so without this later tests would use the address of a server that
  // is gone.
  void TearDown() override { Hosts() = saved_; }

  test::LoopbackServer server_{test::LoopbackServer::kHttps};
  SiteHosts saved_;
};

TEST_F(SuggestionFetchTest, ShowsTheListForMoreThanOneQuotedString) {
  controls.SetText(names::kKeywordBox, Gbk("手机"));
  EXPECT_EQ(FetchSuggestions(controls), 3);
  EXPECT_TRUE(controls.IsVisible(names::kSuggestionList));
  EXPECT_EQ(Items(), (std::vector<Text>{Gbk("手机壳"), Gbk("手机号")}));
  ASSERT_EQ(server_.requests().size(), 1u);
  const std::string target = server_.requests()[0].target;
  // rfind from position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(target.rfind("/seg/su?wd=", 0), 0u) << target;
  EXPECT_NE(target.find("&prod=zhidao&_="), std::string::npos) << target;
}

TEST_F(SuggestionFetchTest, TheServiceReadsTheWholeKeywordAndTheStamp) {
  for (const auto& c : test::kKeywordsOnTheWire) {
    SCOPED_TRACE(c.keyword);
    controls.SetText(names::kKeywordBox, Gbk(c.keyword));
    // Requests pile up over the loop, so each fetch is checked to add exactly one.
    const std::size_t before = server_.requests().size();
    FetchSuggestions(controls);
    ASSERT_EQ(server_.requests().size(), before + 1);
    const std::string target = server_.requests().back().target;
    const std::string head = "/seg/su?wd=" + std::string(c.wire) + "&prod=zhidao&_=";
    ASSERT_EQ(target.substr(0, head.size()), head);
    // The 13 digits of the stamp end the target, with nothing after them.
    EXPECT_EQ(target.size(), head.size() + 13);
    EXPECT_EQ(target.find_first_not_of("0123456789", head.size()), std::string::npos);
  }
}

// Visibility follows the count and not the items: "abc" is listed, but one quoted string is too
// few to show the list.
TEST_F(SuggestionFetchTest, HidesTheListForOneQuotedString) {
  controls.SetVisible(names::kSuggestionList, true);
  controls.SetText(names::kKeywordBox, "ab");
  EXPECT_EQ(FetchSuggestions(controls), 1);
  EXPECT_FALSE(controls.IsVisible(names::kSuggestionList));
  EXPECT_EQ(Items(), std::vector<Text>{"abc"});
}

TEST_F(SuggestionFetchTest, AnEmptyKeywordHidesAndEmptiesWithoutARequest) {
  controls.AddItem(names::kSuggestionList, "left over");
  controls.SetVisible(names::kSuggestionList, true);
  EXPECT_EQ(FetchSuggestions(controls), 0);
  EXPECT_FALSE(controls.IsVisible(names::kSuggestionList));
  EXPECT_TRUE(Items().empty());
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(SuggestionFetchTest, AFailedFetchEmptiesAndHides) {
  // Nothing listens on this port, so the connection fails and no reply is parsed.
  Hosts().SuggestHost = "127.0.0.1:" + std::to_string(test::UnusedLoopbackPort());
  controls.AddItem(names::kSuggestionList, "left over");
  controls.SetVisible(names::kSuggestionList, true);
  controls.SetText(names::kKeywordBox, "abc");
  EXPECT_EQ(FetchSuggestions(controls), 0);
  EXPECT_FALSE(controls.IsVisible(names::kSuggestionList));
  EXPECT_TRUE(Items().empty());
}

// The server's handler changes the keyword to "slower" and fills the list while this fetch waits.
// The fetch must notice that the box no longer holds its keyword and leave both the items and the
// visibility alone.
TEST_F(SuggestionFetchTest, AReplyForAnOlderKeywordLeavesTheNewerList) {
  controls.SetText(names::kKeywordBox, "slow");
  EXPECT_EQ(FetchSuggestions(controls), kStaleSuggestions);
  EXPECT_EQ(Items(), (std::vector<Text>{"slower one", "slower two"}));
  EXPECT_TRUE(controls.IsVisible(names::kSuggestionList));
}

// The handler does its waiting and fetching before it returns, so the list can be checked straight
// away.
TEST_F(SuggestionFetchTest, TheKeywordHandlerWaitsThenFetches) {
  controls.SetText(names::kKeywordBox, Gbk("手机"));
  const auto start = std::chrono::steady_clock::now();
  OnKeywordChanged(controls);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  EXPECT_TRUE(controls.IsVisible(names::kSuggestionList));
  EXPECT_EQ(Items().size(), 2u);
}

}  // namespace
}  // namespace quenlit
