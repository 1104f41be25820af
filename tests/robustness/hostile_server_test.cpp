// Queries in the real window against servers and pages that misbehave. Each
// query must end with the status bar's own texts and the button enabled again,
// without a crash and within bounded memory, and the next query must work.

#include <string>

#include "robustness/window_session.h"
#include "support/raw_server.h"

namespace quenlit::test {
namespace {

constexpr std::size_t kMegabyte = std::size_t{1} << 20;

std::string Repeated(std::string_view unit, std::size_t count) {
  std::string text;
  text.reserve(unit.size() * count);
  for (std::size_t i = 0; i < count; ++i) text += unit;
  return text;
}

class HostileServerTest : public WindowSession {
 protected:
  // The peak of the last query stays within a fixed allowance plus a few
  // copies of the page text.
  void ExpectBoundedMemory(std::size_t pageBytes) {
    if (!PeakMemory::Meaningful()) return;
    EXPECT_LT(peak_.Growth(), static_cast<long>(32 * kMegabyte + 6 * pageBytes));
  }

  // A query right after, against well-behaved pages, lists all their results.
  void ExpectSecondQueryWorks(int source) {
    sites_.AnswerResults();
    RunQuery(source, 2, "second");
    ExpectListed(20);
    EXPECT_TRUE(Cell(0, 0).starts_with(ResultTitleWords(1, 1))) << Cell(0, 0);
    EXPECT_NE(QuestionPaneText().find(ResultTitleWords(1, 1)), std::string::npos);
  }
};

TEST_F(HostileServerTest, APageOfTwentyMegabytes) {
  constexpr std::size_t kSize = 20 * kMegabyte;
  sites_.AnswerResults(10, kSize);
  RunQuery(0, 1);
  ExpectListed(10);
  EXPECT_TRUE(Cell(9, 0).starts_with(ResultTitleWords(1, 10))) << Cell(9, 0);
  ExpectBoundedMemory(kSize);
  ExpectSecondQueryWorks(0);
}

// One long line on which the question pattern can start a match at every unit
// and try every later end before it fails: the scan hits the engine's limits.
TEST_F(HostileServerTest, APageThatMakesThePatternsBacktrack) {
  const struct {
    int source;
    std::string_view unit;
  } cases[] = {
      {0, "target=\"_blank\">x</a> "},
      {4, "c-abstract\">x</div> "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const std::string page = "<html><body><p>" + Repeated(c.unit, 50'000) + "</p></body></html>";
    sites_.Answer([&](const HostileSites::PageRequest&, httplib::Response& response) {
      response.set_content(page, "text/html");
    });
    RunQuery(c.source, 1);
    ExpectFailed(true);
    ExpectBoundedMemory(page.size());
    ExpectSecondQueryWorks(c.source);
  }
}

// Bytes that are no character in the page's encoding show as "?" whatever the
// encoding; the results around them are all listed.
TEST_F(HostileServerTest, InvalidUtf8AndInvalidGbkBytes) {
  const struct {
    int source;
    std::string bytes;
    std::string shown;
  } cases[] = {
      {2, "\xE6\x95\xFF", "??"},  // a cut UTF-8 sequence and a byte UTF-8 never uses
      {1, "\xFE\xFF", "?"},       // a lead byte with a trail no character has
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    sites_.Answer([&](const HostileSites::PageRequest& request, httplib::Response& response) {
      std::string page = sites_.Page(request.source, request.page);
      for (std::size_t at = page.find("<em>"); at != std::string::npos;
           at = page.find("<em>", at + c.bytes.size() + 4)) {
        page.insert(at, c.bytes);
      }
      response.set_content(page, "text/html");
    });
    RunQuery(c.source, 1);
    ExpectListed(10);
    EXPECT_TRUE(
        Cell(0, 0).starts_with(ResultTitleWords(1, 1) + " " + c.shown + "[" + kPageKeyword + "]"))
        << Cell(0, 0);
    ExpectSecondQueryWorks(c.source);
  }
}

// The body ends at its first zero byte: the first page's results after it are
// lost, the second page's all listed.
TEST_F(HostileServerTest, AZeroByteInsideAPage) {
  sites_.Answer([&](const HostileSites::PageRequest& request, httplib::Response& response) {
    std::string page = sites_.Page(3, request.page);
    if (request.page == 1) {
      std::size_t at = 0;
      for (int k = 0; k < 5; ++k) at = page.find("<dl><dt", at + 1);
      page.insert(at, 1, '\0');
    }
    response.set_content(page, "text/html");
  });
  RunQuery(3, 2);
  ExpectListed(14);
  EXPECT_TRUE(Cell(3, 0).starts_with(ResultTitleWords(1, 4))) << Cell(3, 0);
  EXPECT_TRUE(Cell(4, 0).starts_with(ResultTitleWords(2, 1))) << Cell(4, 0);
  ExpectSecondQueryWorks(3);
}

TEST_F(HostileServerTest, EveryPageEmpty) {
  sites_.Answer([](const HostileSites::PageRequest&, httplib::Response& response) {
    response.set_content("", "text/html");
  });
  for (int source : {0, 4}) {
    SCOPED_TRACE(source);
    RunQuery(source, 2);
    ExpectFailed();
  }
  ExpectSecondQueryWorks(4);
}

TEST_F(HostileServerTest, ARedirectLoop) {
  sites_.Answer([](const HostileSites::PageRequest& request, httplib::Response& response) {
    response.set_redirect(request.request.target);
  });
  for (int source : {0, 3}) {
    SCOPED_TRACE(source);
    RunQuery(source, 2);
    ExpectNotFetched("重定向次数过多");
  }
  ExpectSecondQueryWorks(0);
}

TEST_F(HostileServerTest, AResetConnection) {
  RawServer resetting([](RawConnection& connection) {
    if (connection.ReadRequest()) connection.Reset();
  });
  RunQuery(0, 2, "keyword", resetting.url("/search?word="));
  ExpectNotFetched("连接被重置");
  EXPECT_EQ(resetting.requests().size(), 2u);
  ExpectSecondQueryWorks(0);
}

// Half the page, then silence: the request routine's own time-out ends it.
TEST_F(HostileServerTest, AServerThatStallsMidBody) {
  const std::string page = sites_.Page(1, 1);
  RawServer stalling([&](RawConnection& connection) {
    if (!connection.ReadRequest()) return;
    connection.Write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                     std::to_string(page.size()) + "\r\n\r\n" + page.substr(0, page.size() / 2));
    connection.Stall();
  });
  RunQuery(1, 1, "keyword", stalling.url("/search?word="));
  ExpectNotFetched("传输超时");
  // The site answered: the connection is not blamed.
  EXPECT_NE(Pane(1).find("的回应不完整"), std::string::npos) << Pane(1);
  ExpectBoundedMemory(page.size());
  ExpectSecondQueryWorks(1);
}

}  // namespace
}  // namespace quenlit::test
