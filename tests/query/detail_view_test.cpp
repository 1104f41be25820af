// What "查看原文" opens for the results of real queries, and for link pages
// of a server that answers with redirects.

#include "query/detail_view.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "query/extraction.h"
#include "query/rich_text.h"
#include "support/tcp_listener.h"

namespace quenlit {
namespace {

class DetailViewTest : public testing::EngineTest {
 protected:
  std::optional<Text> Opened(int row, int source) {
    const std::optional<Result> result = engine_.ResultAt(row);
    EXPECT_TRUE(result) << "row " << row;
    return result ? AddressToOpen(*result, SourceTable()[static_cast<std::size_t>(source)].traits)
                  : std::nullopt;
  }
};

TEST_F(DetailViewTest, OpensTheResultsAddress) {
  Query(0, 2, "手机");
  EXPECT_EQ(Opened(2, 0), "https://" + sites_.Host(0) + "/article/f00d4a12c3.html");
  EXPECT_EQ(sites_.server().requests().size(), 2u) << "opening asks nothing of the site";
  EXPECT_FALSE(engine_.ResultAt(3)) << "no such row";
}

TEST_F(DetailViewTest, ARowWithoutAnAddressOrWithALocalOneOpensNothing) {
  SearchRequest request = Request(0, 1, "手机");
  request.row.addressPattern = R"re(<a href="/article(/3a.*?)")re";
  Query(std::move(request));
  EXPECT_FALSE(engine_.ResultAt(1)->address);
  EXPECT_EQ(Opened(1, 0), std::nullopt);
  EXPECT_TRUE(Opened(0, 0));

  Result local;
  for (const char* address : {"file:///etc/passwd", "", "javascript:alert(1)"}) {
    local.address = address;
    EXPECT_EQ(AddressToOpen(local, SourceTraits{}), std::nullopt) << address;
  }
}

TEST_F(DetailViewTest, WebSearchOpensTheRedirectTargetAndOnlyWebAddresses) {
  Query(4, 1, "手机");
  EXPECT_EQ(Opened(0, 4), test::FixtureSites::RedirectTarget("AAA"));
  EXPECT_EQ(Opened(1, 4), test::FixtureSites::RedirectTarget("BBB"));
  EXPECT_EQ(Opened(2, 4), std::nullopt) << "redirects to a local file";
  // With another source picked the stored link itself opens.
  EXPECT_EQ(Opened(2, 1), engine_.ResultAt(2)->address);
}

// A "#" of the site's own shows as "#" in the panes, whichever way a source
// writes it, while the site's emphasis still colours.
TEST(DetailPanes, ShowTheSitesHashAsItIs) {
  const struct {
    int source;
    const char* page;  // UTF-8
  } cases[] = {
      {1, "<q>C# 与 <em>手机</em></q><a>#号 <em>C#</em></a><u>http://h/1</u>"},
      {4, "<q>#号 <em>C#</em>|C&#35; 与 <em>手机</em>|http://h/1</q><a>-</a><u>-</u>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    const SourceTraits traits = SourceTable()[c.source].traits;
    const bool webSearch = traits.rowsFromQuestion;
    const RegexSubject page(testing::G(c.page));
    const QuestionStage questions =
        ExtractQuestions(page, webSearch ? "<q>(.*?)\\|(.*?)\\|(.*?)</q>" : "<q>(.*?)</q>", traits);
    ASSERT_EQ(questions.results.size(), 1u);
    const AnswerStage answers = ExtractAnswers(page, "<a>(.*?)</a>", traits, 1);
    ASSERT_EQ(answers.matches, 1);
    const Text answer = webSearch ? *questions.results[0].answer : answers.answers.at(0);
    EXPECT_EQ(ColouredRtf("#0" + questions.results[0].question),
              Text(kRtfHeader) + "\\cf0 C# " + testing::G("与 ") + "\\cf6 " + testing::G("手机") +
                  "\\cf0 }");
    EXPECT_EQ(ColouredRtf("#0" + answer),
              Text(kRtfHeader) + "\\cf0 #" + testing::G("号 ") + "\\cf6 C#\\cf0 }");
  }
}

TEST(AddressToOpen, OpensTheSiteAddressEncodedAndNeverAnotherHost) {
  const struct {
    const char* stored;
    const char* opened;  // nullptr: nothing opens
  } cases[] = {
      {"https://baike.baidu.com/item/New York", "https://baike.baidu.com/item/New%20York"},
      {"https://www.baidu.com@evil.example/login", nullptr},
      {"http://user:pass@host/", nullptr},
  };
  for (const auto& c : cases) {
    Result result;
    result.address = c.stored;
    EXPECT_EQ(AddressToOpen(result, SourceTraits{}),
              c.opened ? std::optional<Text>(c.opened) : std::optional<Text>())
        << c.stored;
  }
}

TEST_F(DetailViewTest, ALinkPageIsReadWithoutFollowingItsRedirect) {
  const auto open = [](const Text& address) {
    Result result;
    result.address = address;
    return AddressToOpen(result, SourceTable()[4].traits);
  };
  const std::string link = "https://" + sites_.Host(4) + "/link?url=";
  const std::size_t before = sites_.server().requests().size();
  EXPECT_EQ(open(link + "BBB"), test::FixtureSites::RedirectTarget("BBB"));
  EXPECT_EQ(sites_.server().requests().size(), before + 1) << "the target is not requested";
  const auto requests = sites_.server().requests().size();
  EXPECT_EQ(open("file:///etc/passwd"), std::nullopt);
  EXPECT_EQ(open(""), std::nullopt);
  EXPECT_EQ(sites_.server().requests().size(), requests) << "no request for a non-web address";
  const std::string refused = "https://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort());
  EXPECT_EQ(open(refused + "/link?url=AAA"), std::nullopt) << "a failed request";
}

TEST_F(DetailViewTest, AWebSearchLinkAnsweringWithAPageOpensWhatItNames) {
  const std::string link = "https://" + sites_.Host(4) + "/link?url=";
  const struct {
    const char* key;
    std::optional<std::string> opened;
  } cases[] = {
      {"SCRIPT", "https://www.example.com/script"},
      {"META", "https://www.example.com/meta?a=1&b=2"},
      {"NONE", link + "NONE"},  // the browser follows the link page itself
      {"LOCAL", std::nullopt},
  };
  for (const auto& c : cases) {
    Result result;
    result.address = link + c.key;
    EXPECT_EQ(AddressToOpen(result, SourceTable()[4].traits), c.opened) << c.key;
  }
}

}  // namespace
}  // namespace quenlit
