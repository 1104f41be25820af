/*
 * Gives raw response header blocks to QueryCookies and checks the Cookie line it builds for the
 * next request. Take records what a page set and HeaderLine answers for an address, so the blocks
 * must be taken first and in page order. The cookies live in the object, and each case starts with
 * a new one.
 */
#include "query/query_cookies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quenlit {
namespace {

constexpr const char* kPage1 = "https://zhidao.baidu.com/search?word=a";
// Shares only the host with kPage1, as the query differs.
constexpr const char* kPage2 = "https://zhidao.baidu.com/search?word=a&pn=10";

TEST(QueryCookies, CarriesWhatEarlierPagesSet) {
  struct Case {
    const char* what;
    std::vector<std::string> blocks;  // the header blocks of pages from kPage1's host
    std::string line;                 // sent with the next page
  };
  // The expected lines fix the order too: after b is replaced it comes before a, giving "b=3;
  // a=1".
  const std::vector<Case> cases = {
      {"nothing set: nothing sent", {"HTTP/1.1 200 OK\r\nServer: x\r\n\r\n"}, ""},
      {"attributes dropped",
       {"HTTP/1.1 200 OK\r\nSet-Cookie: BAIDUID=AB:FG=1; expires=Thu, 31-Dec-37 23:55:55 GMT; "
        "max-age=2147483647; path=/; domain=.baidu.com\r\n\r\n"},
       "Cookie: BAIDUID=AB:FG=1"},
      {"later pages add and replace",
       {"HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nset-cookie: b=2\r\n\r\n",
        "HTTP/1.1 200 OK\r\nSet-Cookie: b=3; path=/\r\n\r\n"},
       "Cookie: b=3; a=1"},
      {"the later of two in one block wins",
       {"HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nSet-Cookie: a=2\r\n\r\n"},
       "Cookie: a=2"},
      {"deleted drops",
       {"HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nSet-Cookie: b=2\r\n\r\n",
        "HTTP/1.1 200 OK\r\nSet-Cookie: a=deleted\r\n\r\n"},
       "Cookie: b=2"},
      {"all deleted: nothing sent",
       {"HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\n\r\n",
        "HTTP/1.1 200 OK\r\nSet-Cookie: a=deleted\r\n\r\n"},
       ""},
  };
  for (const Case& c : cases) {
    QueryCookies cookies;
    // Order matters: a=1 followed by a=deleted leaves nothing to send.
    for (const std::string& block : c.blocks) cookies.Take(kPage1, block);
    EXPECT_EQ(cookies.HeaderLine(kPage2), c.line) << c.what;
  }
}

TEST(QueryCookies, GoOnlyToTheHostThatSetThem) {
  QueryCookies cookies;
  cookies.Take(kPage1, "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\n\r\n");
  EXPECT_EQ(cookies.HeaderLine("https://wappass.baidu.com/static/"), "");
  EXPECT_EQ(cookies.HeaderLine("https://zhidao.baidu.com:8443/search"), "") << "other port";
  // Host names are compared without regard to case.
  EXPECT_EQ(cookies.HeaderLine("https://ZHIDAO.baidu.com/x"), "Cookie: a=1");
  EXPECT_EQ(QueryCookies().HeaderLine(kPage2), "") << "a new query starts empty";
}

}  // namespace
}  // namespace quenlit
