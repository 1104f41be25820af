/*
 * Checks that CookieName gives the trimmed text before the first "=", if any.
 */
#include "web/cookie_text.h"

#include <gtest/gtest.h>

namespace quenlit {
namespace {

TEST(CookieText, CookieName) {
  EXPECT_EQ(CookieName(" a =1"), "a");
  EXPECT_EQ(CookieName("a=b=c"), "a");
  EXPECT_EQ(CookieName(" flag "), "flag");
}

}  // namespace
}  // namespace quenlit
