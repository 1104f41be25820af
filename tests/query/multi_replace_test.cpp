#include "query/multi_replace.h"

#include <gtest/gtest.h>

#include <array>

#include "gbk_literal.h"

namespace quenlit {
namespace {

using testing::G;

TEST(MultiReplace, AppliesPairsInOrderIgnoringCaseAndSteppingOverTwoByteCharacters) {
  const std::array<ReplacePair, 2> chain = {{{"a", "b"}, {"B", "c"}}};
  EXPECT_EQ(MultiReplace("aAbx", chain), "cccx") << "the second pair sees the first's output";

  // 0x81 0x40 is one character whose second byte is "@".
  const std::array<ReplacePair, 1> at = {{{"@a", "!"}}};
  EXPECT_EQ(MultiReplace("\x81\x40"
                         "a@A",
                         at),
            "\x81\x40"
            "a!");

  const std::array<ReplacePair, 2> empty = {{{"", "x"}, {"z", ""}}};
  EXPECT_EQ(MultiReplace("abz", empty), "ab");
  EXPECT_EQ(MultiReplace("", chain), "");
}

TEST(MultiReplace, TheSets) {
  const struct {
    Text (*set)(std::string_view);
    Text in, out;
  } cases[] = {
      {ListMarks, G("<em>手机</em>&nbsp;套"), G("[手机]&nbsp;套")},
      {ListMarks, "<EM>a</Em> &#47; &LDQUO;q&rdquo;", G("[a] / “q”")},
      {DetailMarks, "x<em>kw</em>y<eM>z</EM>", "x#6kw#0y#6z#0"},
      {DetailMarks, G("<em>C#</em> 与 #号 &#47; #0 &#39;"), G("#6C###0 与 ##号 / ##0 &##39;")},
      {WebDetailMarks, G("<em>C#</em> #号 &#47; &#39; &#35;&#X23;&NUM; #0"),
       G("#6C###0 ##号 / &#39; ###### ##0")},
      {AnswerListMarks, "<em>kw</em>&#47;", G("『kw』/")},
      {SpaceCleanup, "a&nbsp;&NBSP;b<em>", "a  b<em>"},
      {AbstractCleanup,
       R"(<span class=" newTimeFactor_before_abs m">2020-1-1&nbsp;</span>-&nbsp;abc)",
       "2020-1-1 - abc"},
      {AbstractCleanup,
       R"(<span class="c-color-gray2 newTimeFactor_before_abs  m" >1</span>)"
       R"(<SPAN data-x="y"
 class='newTimeFactor_before_abs'>2</Span><span class="keep">3</span><spanx newTimeFactor_before_abs>)",
       R"(12<span class="keep">3<spanx newTimeFactor_before_abs>)"},
      {StatusCleanup, G("<em>手机</em>&nbsp;<EM>套</em>"), G("手机&nbsp;套")},
  };
  for (const auto& c : cases) EXPECT_EQ(c.set(c.in), c.out) << c.in;
}

TEST(MultiReplace, TitleCellAndStoredTitleOfAnEmphasisedKeyword) {
  const Text group = G("<em>手机</em>&nbsp;套");
  EXPECT_EQ(SpaceCleanup(ListMarks(group)), G("[手机] 套"));
  EXPECT_EQ(SpaceCleanup(DetailMarks(group)), G("#6手机#0 套"));
}

}  // namespace
}  // namespace quenlit
