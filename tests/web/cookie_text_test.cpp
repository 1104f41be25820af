#include "web/cookie_text.h"

#include <gtest/gtest.h>

#include <string>

#include "text/escaped.h"

namespace quenlit {
namespace {

using testing::Escaped;

TEST(CookieText, CollectSetCookies) {
  struct Row {
    const char* name;
    std::string block, expected;
  };
  const Row rows[] = {
      {"attributes dropped, order kept",
       "HTTP/1.1 200 OK\r\nSet-Cookie: a=1; path=/\r\nServer: x\r\nSet-Cookie: b=2\r\n\r\n",
       "a=1; b=2"},
      {"no cookies", "HTTP/1.1 200 OK\r\nServer: x\r\n\r\n", ""},
      {"duplicates kept", "Set-Cookie: a=1\r\nSet-Cookie: a=1", "a=1; a=1"},
      {"line without semicolon, marker in other case removed", "Set-Cookie: SET-COOKIE: c=3",
       "c=3"},
      {"value with spaces trimmed", "Set-Cookie:   d=4   ; HttpOnly", "d=4"},
      {"only lines with the exact marker", "set-cookie: e=5", ""},
      {"five thousand spaces", std::string(5000, ' '), ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(CollectSetCookies(row.block), row.expected) << row.name << ": " << Escaped(row.block);
  }
}

TEST(CookieText, CookieName) {
  EXPECT_EQ(CookieName(" a =1"), "a");
  EXPECT_EQ(CookieName("a=b=c"), "a");
  EXPECT_EQ(CookieName(" flag "), "flag");
}

}  // namespace
}  // namespace quenlit
