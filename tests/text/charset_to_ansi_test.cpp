#include "text/charset_to_ansi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/encoding.h"
#include "text/escaped.h"

namespace quenlit {
namespace {

using testing::Escaped;

Text G(std::string_view utf8) {
  return Utf8ToAnsi(utf8);
}

TEST(CharsetToAnsi, ConvertsThroughIconv) {
  struct Case {
    const char* what;
    std::string charset, bytes;
    Text expected;
  };
  const std::vector<Case> cases = {
      {"big5", "big5", "\xA6\xCA\xAB\xD7 ok", G("百度 ok")},
      {"latin-1: what code page 936 lacks becomes ?", "iso-8859-1", "caf\xE9 ni\xF1o",
       G("café ni?o")},
      {"utf-16le", "utf-16le", std::string("\x7E\x76\xA6\x5E", 4), G("百度")},
      {"invalid big5 byte", "big5",
       "a\xFF"
       "b",
       "a?b"},
      {"sequence cut at the end", "utf-16le", std::string("a\0b", 3), "a?"},
      {"empty", "big5", "", ""},
  };
  for (const Case& c : cases) {
    const std::optional<Text> got = CharsetToAnsi(c.bytes, c.charset);
    ASSERT_TRUE(got.has_value()) << c.what;
    EXPECT_EQ(*got, c.expected) << c.what << ": " << Escaped(*got);
  }
  EXPECT_FALSE(CharsetToAnsi("abc", "no-such-charset").has_value());
}

TEST(CharsetToAnsi, LongPagesConvertWhole) {
  std::string big5, expected;
  for (int i = 0; i < 20000; ++i) {
    big5 += "\xA6\xCA<p>";
    expected += G("百<p>");
  }
  big5 += "\xFF";
  EXPECT_EQ(CharsetToAnsi(big5, "big5"), expected + "?");
}

TEST(CharsetToAnsi, PagesFollowTheirDeclaration) {
  const std::string utf8 = "<p>百度</p>";
  const Text ansi = G(utf8);
  using enum CharsetFamily;
  EXPECT_EQ(PageBytesToAnsi(utf8, {kUtf8, "utf-8"}, kCp936), ansi) << "UTF-8 for a GBK source";
  EXPECT_EQ(PageBytesToAnsi(ansi, {kCp936, "gbk"}, kUtf8), ansi) << "GBK for a UTF-8 source";
  EXPECT_EQ(PageBytesToAnsi("\xA6\xCA\xAB\xD7", {kOther, "big5"}, kUtf8), G("百度"));
  EXPECT_EQ(PageBytesToAnsi(utf8, {}, kUtf8), ansi) << "nothing declared: the source's choice";
  EXPECT_EQ(PageBytesToAnsi(utf8, {}, kCp936), utf8);
  EXPECT_EQ(PageBytesToAnsi(utf8, {kOther, "no-such-charset"}, kUtf8), ansi);
}

}  // namespace
}  // namespace quenlit
