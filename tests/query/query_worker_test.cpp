// Page addresses of the fetch plan and the elapsed-time text.

#include "query/query_worker.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "gbk_literal.h"
#include "query/decimal_text.h"
#include "query/extraction.h"
#include "query/page_fetch.h"
#include "query/source_table.h"
#include "support/decimal_comma_locale.h"
#include "support/keywords_on_the_wire.h"
#include "support/loopback_server.h"
#include "web/com_fetch.h"
#include "web/inet_fetch.h"

namespace quenlit {
namespace {

using testing::G;

TEST(PageAddress, KeywordFormsAndPageSuffixes) {
  const struct {
    int source, page;
    Text keyword, address;
  } cases[] = {
      {0, 1, G("a_b-c.d 教程"), "S:a%5Fb-c.d%20%E6%95%99%E7%A8%8B"},
      {0, 2, "~*+&= ", "S:%7E%2A%2B%26%3D%20&pn=10"},
      {0, 1, G("C#教程"), "S:C%23%E6%95%99%E7%A8%8B"},
      {1, 3, G("手机 & x"), G("S:手机%20%26%20x&pn=20")},
      {2, 4, "   ", "S:%20%20%20&pn=30"},
      {4, 5, "k", "S:k&pn=40"},
      {1, 2, G("C#教程"), G("S:C%23教程&pn=10")},
      {3, 5, "AT&T", "S:AT%26T&pn=40"},
      {4, 1, G("C++ 教程"), G("S:C%2B%2B%20教程")},
      {2, 1, "100%", "S:100%25"},
      {3, 1, "a=b?c/d;e", "S:a%3Db%3Fc/d;e"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PageAddress("S:", c.keyword, SourceTable()[c.source].traits, c.page), c.address)
        << c.source << c.page;
  }
  EXPECT_EQ(PageAddress("S:", "k", SourceTraits{.pageStep = 1}, 3), "S:k&pn=2");
}

// What the site receives: every keyword arrives whole as the one "wd" value,
// the page suffix after it, on every source.
TEST(PageAddress, TheSiteReadsTheWholeKeyword) {
  test::LoopbackServer server;
  server.http().Get("/s", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("ok", "text/html");
  });
  for (const auto& c : test::kKeywordsOnTheWire) {
    for (int source = 0; source < kSourceCount; ++source) {
      SCOPED_TRACE(std::string(c.keyword) + " source " + std::to_string(source));
      const Text address =
          PageAddress(server.url("/s?wd="), G(c.keyword), SourceTable()[source].traits, 2);
      const std::size_t before = server.requests().size();
      EXPECT_EQ((source == 0 ? InetFetch(address) : ComFetch(address)).body, "ok");
      ASSERT_EQ(server.requests().size(), before + 1);
      const std::string target = server.requests().back().target;
      if (source == 0) {
        // Source 0 encodes every byte but A-Z a-z 0-9 "-" "." itself.
        EXPECT_EQ(httplib::detail::decode_url(target, true),
                  "/s?wd=" + std::string(c.keyword) + "&pn=10");
      } else {
        EXPECT_EQ(target, "/s?wd=" + std::string(c.wire) + "&pn=10");
      }
    }
  }
}

TEST(ElapsedText, SecondsAsPrintfWritesThemUnderPoint13g) {
  const struct {
    std::uint32_t start, now;
    const char* text;
  } cases[] = {
      {1000, 4000, "处理耗时：3秒"},
      {0, 2500, "处理耗时：2.5秒"},
      {7, 7, "处理耗时：0秒"},
      {0, 1234567, "处理耗时：1234.567秒"},
      {0xFFFFFF00u, 0x100u, "处理耗时：0.512秒"},  // across the counter's wrap
  };
  for (const auto& c : cases) EXPECT_EQ(ElapsedText(c.start, c.now), G(c.text)) << c.text;
}

// Byte for byte what "%.13g" writes in the C locale, over the shapes it can
// take: integral, fixed, exponent either way, rounding at the 13th digit.
TEST(DecimalText, AsPoint13gInTheCLocale) {
  const double values[] = {0.0,      3.0,         2.5,       0.438,
                           1234.567, 4294967.295, 0.0001,    0.00001,
                           1e15,     1e12,        1e13,      123456789012345.0,
                           -0.5,     1.0 / 3.0,   2.0 / 3.0, 9.99999999999951,
                           1e-300,   1.7e308};
  for (const double value : values) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.13g", value);
    EXPECT_EQ(DecimalText(value), expected);
  }
}

TEST(ElapsedText, APointUnderADecimalCommaLocale) {
  test::DecimalCommaLocale locale;
  ASSERT_TRUE(locale.active()) << locale.error();
  EXPECT_EQ(ElapsedText(0, 2500), G("处理耗时：2.5秒"));
  EXPECT_EQ(ElapsedText(0, 438), G("处理耗时：0.438秒"));
}

}  // namespace
}  // namespace quenlit
