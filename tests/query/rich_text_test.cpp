#include "query/rich_text.h"

#include <gtest/gtest.h>

#include "gbk_literal.h"
#include "platform/memory_controls.h"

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
      {"#0a##6b", R"(\cf0 a\cf \cf6 b)"},
      {"#0ends#", R"(\cf0 ends)"},
      {"shown?#0C#6x", R"(\cf0 C\cf6 x)"},
      {"#0a{b}\\c", R"(\cf0 a\{b\}\\c)"},
      {"#{x#\\", R"(\cf\{ x\cf\\ )"},
      {G("#0标题#6红#0"), R"(\cf0 )" + G("标题") + R"(\cf6 )" + G("红") + R"(\cf0 )"},
      // Second bytes 0x5C, 0x7B, 0x7D of two-byte characters are no escapes.
      {"#0\x81\x5C\x81\x7B\x81\x7D}", "\\cf0 \x81\x5C\x81\x7B\x81\x7D\\}"},
  };
  for (const auto& c : cases) EXPECT_EQ(Body(ColouredRtf(c.marked)), c.body) << c.marked;
}

TEST(ShowRichText, ReplacesTheBoxContent) {
  MemoryControls controls;
  controls.SetRichText("box", "old");
  ShowRichText("#6hot", controls, "box");
  EXPECT_EQ(controls.RichText("box"), Text(kRtfHeader) + R"(\cf6 hot})");
}

}  // namespace
}  // namespace quenlit
