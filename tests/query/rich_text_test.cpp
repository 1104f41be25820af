#include "query/rich_text.h"

#include <gtest/gtest.h>

#include "gbk_literal.h"

namespace quenlit {
namespace {

using testing::G;

Text Body(const Text& rtf) {
  EXPECT_EQ(rtf.substr(0, kRtfHeader.size()), kRtfHeader);
  EXPECT_EQ(rtf.back(), '}');
  return rtf.substr(kRtfHeader.size(), rtf.size() - kRtfHeader.size() - 1);
}

TEST(ColouredRtf, HeaderIsTheOneTheDetailPanesRead) {
  EXPECT_EQ(kRtfHeader.size(), 461u);
  EXPECT_EQ(kRtfHeader.substr(0, 26), R"({\rtf1\ansi\ansicpg936\def)");
  EXPECT_NE(kRtfHeader.find(R"(\fcharset134 \'cb\'ce\'cc\'e5;})"), std::string_view::npos);
  EXPECT_NE(kRtfHeader.find(R"({\colortbl ;\red255\green255\blue255;\red0\green181\blue46;)"),
            std::string_view::npos);
  EXPECT_TRUE(kRtfHeader.ends_with(R"({\*\generator Msftedit 5.41.21.2509;}\viewkind4\uc1)"
                                   R"(\pard\sl240\slmult1\cf0\lang2052\f0\fs18)"));
}

TEST(ColouredRtf, BodiesOfColourMarkedTexts) {
  const struct {
    Text marked, body;
  } cases[] = {
      {"#0abc#6kw#0def", R"(\cf0 abc\cf6 kw\cf0 def)"},
      {"no marks", ""},
      {"", ""},
      {"#0", R"(\cf0 )"},
      {"#0a##6b", R"(\cf0 a#6b)"},  // "##" is a literal "#"
      {"##x#0a", R"(\cf0 a)"},      // and before the first mark not shown
      {"#0ends#", R"(\cf0 ends)"},
      {"shown?#0C#6x", R"(\cf0 C\cf6 x)"},
      {"#0a{b}\\c", R"(\cf0 a\{b\}\\c)"},
      {"#{x#\\", R"(\cf\{ x\cf\\ )"},
      {G("#0标题#6红#0"), R"(\cf0 )" + G("标题") + R"(\cf6 )" + G("红") + R"(\cf0 )"},
      // Second bytes 0x5C, 0x7B, 0x7D of two-byte characters are no escapes.
      {"#0\x81\x5C\x81\x7B\x81\x7D}", "\\cf0 \x81\x5C\x81\x7B\x81\x7D\\}"},
      {G("#0C##语言{x}"), "\\cf0 C#" + G("语言") + "\\{x\\}"},
      // A mark that splits a character, lead bytes with no second byte: each
      // half alone, so that no reader pairs it with what follows.
      {G("#0C#语言{x}"), "\\cf0 C\\cf\\u-3? \\u-3?" + G("言") + "\\{x\\}"},
      {"#0a\xD3", "\\cf0 a\\'d3"},
      {"#0\xD3#6b", "\\cf0 \\'d3\\cf6 b"},
      {"#0\xD3 \x80\xFF", "\\cf0 \\u-3? \\u-3?\\'ff"},
  };
  for (const auto& c : cases) EXPECT_EQ(Body(ColouredRtf(c.marked)), c.body) << c.marked;
}

// Whether the document's braces close it exactly at its end, read as an RTF
// reader of code page 936 reads it: "\" and the next character, \'hh, a lead
// byte with its second byte.
bool ClosesAtTheEnd(std::string_view rtf) {
  int depth = 0;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    const auto c = static_cast<unsigned char>(rtf[i]);
    if (c == '\\') {
      i += rtf.substr(i + 1, 1) == "'" ? 3 : 1;
    } else if (c >= 0x81 && c <= 0xFE && i + 1 < rtf.size()) {
      ++i;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}' && --depth == 0) {
      return i + 1 == rtf.size();
    }
  }
  return false;
}

TEST(ColouredRtf, BracesBalanceWhateverTheText) {
  const Text texts[] = {
      G("#0C#语言{x}"), G("#0…}尾巴"),      G("#0a#言}尾巴#6{"), G("#0x#\\}}"),
      "#0\xD3",         "#0}\xD3",          G("#0#语"),          G("#0标题\\") + "\xB1",
      "#\xD3}",         "#0\x81\x7D#\x81}", "#0##{##}",          "#0\xFF{\x80}",
  };
  for (const Text& text : texts) EXPECT_TRUE(ClosesAtTheEnd(ColouredRtf(text))) << text;
  EXPECT_FALSE(ClosesAtTheEnd(Text(kRtfHeader) + "}}")) << "the check itself";
}

}  // namespace
}  // namespace quenlit
