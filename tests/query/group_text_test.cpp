#include "query/group_text.h"

#include <gtest/gtest.h>

#include "gbk_literal.h"
#include "text/escaped.h"

namespace quenlit {
namespace {

using testing::Escaped;
using testing::G;

// Each trait does its own step and no other: a source that asks for markup
// does not lose date spans, one that drops them keeps its tags.
TEST(GroupText, EachTraitDoesItsOwnStep) {
  const SourceTraits plain{};
  const SourceTraits html{.htmlTexts = true};
  const SourceTraits dates{.dropsDateSpan = true};
  const SourceTraits web{.rowsFromQuestion = true, .htmlTexts = true, .dropsDateSpan = true};
  using Routine = Text (*)(std::string_view, const SourceTraits&);
  const struct {
    const char* what;
    Routine routine;
    SourceTraits traits;
    const char* group;     // UTF-8
    const char* expected;  // UTF-8
  } cases[] = {
      {"title as captured", TitleCell, plain, "<em>a</em>&amp;&nbsp;<b>b</b>", "[a]&amp; <b>b</b>"},
      {"title as markup", TitleCell, html, "<em>a</em>&amp;&nbsp;<b>b</b>", "[a]& b"},
      {"title keeps a date span's tags", TitleCell, dates,
       "<span class=\"newTimeFactor_before_abs\">1日</span>",
       "<span class=\"newTimeFactor_before_abs\">1日</span>"},
      {"question marks", QuestionText, plain, "C# <em>x</em>", "C## #6x#0"},
      {"question marks over markup", QuestionText, html, "C&#35; <em>x</em>", "C## #6x#0"},
      {"abstract keeps the date span", AbstractCell, plain,
       "<span class=\"newTimeFactor_before_abs m\">1日</span><em>x</em>",
       "<span class=\"newTimeFactor_before_abs m\">1日</span>[x]"},
      {"abstract drops the date span", AbstractCell, dates,
       "<span class=\"newTimeFactor_before_abs m\">1日</span><em>x</em>", "1日[x]"},
      {"answer cell", AnswerCell, plain, "<em>x</em>&nbsp;y", "『x』 y"},
      {"answer cell as markup", AnswerCell, web, "<b><em>x</em></b>&lt;y", "『x』<y"},
      {"answer text", AnswerText, dates, "<span class=\"newTimeFactor_before_abs\">d</span>#",
       "d##"},
  };
  for (const auto& c : cases) {
    const Text shown = c.routine(G(c.group), c.traits);
    EXPECT_EQ(shown, G(c.expected)) << c.what << ": " << Escaped(shown);
  }
}

}  // namespace
}  // namespace quenlit
