/*
 * Tests a regular expression object that works on code page 936 bytes but matches whole
 * characters. Create takes pattern and subject, and its result tells failure from success: a
 * rejected pattern or a run stopped by a limit gives false, while a scan that finds nothing gives
 * true with no matches. Results are then read by match and group number, both counted from 1. Most
 * dialect rules sit in tables run by ExpectScan; the other tests cover failed and out-of-range
 * reads, copies, limits and long mixed texts.
 */
#include "text/regex_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "escaped.h"

namespace quenlit {
namespace {

using testing::Escaped;

// Code page 936: "中" D6 D0, "文" CE C4, "#引号" 23 D2 FD BA C5.
#define ZHONG "\xD6\xD0"
// These are macros, not constants, so that the compiler can join them with neighbouring literals,
// as in ZHONG WEN "x". The join also ends the hex escape, so the "c" in ZHONG "cd" stays a letter.
#define WEN "\xCE\xC4"
#define QUOTE_MARKER "#\xD2\xFD\xBA\xC5"

// A table row of a scan: the texts of group `group` of every match; group 0
// runs the pattern inside a group of its own and reads that (the whole match).
struct ScanRow {
  const char* name;
  std::string pattern, subject;
  RegexOptions options;
  std::vector<std::string> expected;
  int group = 0;
};

void ExpectScan(const ScanRow& row) {
  RegexObject regex;
  // The added parentheses become group 1 and push the pattern's own groups up by one. A back
  // reference in a group 0 row would therefore point to the wrong group, which is why the row with
  // \1 reads group 2 and runs unwrapped.
  const std::string pattern = row.group == 0 ? "(" + row.pattern + ")" : row.pattern;
  EXPECT_TRUE(regex.Create(pattern, row.subject, row.options)) << row.name;
  std::vector<std::string> texts;
  for (int k = 1; k <= regex.MatchCount(); ++k) {
    // Group 0 reads group 1, the added one.
    texts.push_back(std::string(regex.SubMatchView(k, std::max(row.group, 1))));
  }
  EXPECT_EQ(texts, row.expected) << row.name << ": pattern " << Escaped(row.pattern) << " on "
                                 << Escaped(row.subject);
}

TEST(RegexObject, Dialect) {
  // An empty options value means case ignored, multiline and global on, quote marker off; rows
  // name only what they change. After an empty match the scan moves on one character, and an empty
  // match may directly follow a longer one: "a*" on "baac" gives "" before the b, "aa", "" before
  // the c and "" at the end. With the quote marker on, the five bytes of QUOTE_MARKER in the
  // pattern stand for one double quote.
  const ScanRow rows[] = {
      {"case ignored by default", "ABC", "xabcx", {}, {"abc"}},
      {"case sensitive", "ABC", "xabcx", {.caseSensitive = true}, {}},
      {"lazy quantifier", "<b>.*?</b>", "<b>1</b><b>2</b>", {}, {"<b>1</b>", "<b>2</b>"}},
      {"greedy quantifier", "<b>.*</b>", "<b>1</b><b>2</b>", {}, {"<b>1</b><b>2</b>"}},
      {"dot never matches a line feed", "a.b", "a\nb", {}, {}},
      {"dot never matches a line feed without multiline", "a.b", "a\nb", {.multiline = false}, {}},
      {"dot matches a carriage return", "a.b", "a\rb", {}, {"a\rb"}},
      {"greedy dot stops at the line end", "x.*", "x1\nx2", {}, {"x1", "x2"}},
      {"caret at line starts with multiline", "^x", "x\nx", {}, {"x", "x"}},
      {"caret at the start only without", "^x", "x\nx", {.multiline = false}, {"x"}},
      {"dollar at line ends with multiline", "a$", "a\na", {}, {"a", "a"}},
      {"dollar only at the very end without", "a$", "a\na\n", {.multiline = false}, {}},
      {"dollar at the very end", "a$", "a\na", {.multiline = false}, {"a"}},
      {"global off gives the first match", "\\d", "1 2 3", {.global = false}, {"1"}},
      {"brace without a quantifier is literal", "\"}'", "x\"}'y", {}, {"\"}'"}},
      {"brace with a comma first is literal", "a{,2}", "aa a{,2}", {}, {"a{,2}"}},
      {"brace quantifier", "a{2}", "aaa", {}, {"aa"}},
      {"empty matches advance one character", "x*", "ab", {}, {"", "", ""}},
      {"lazy empty matches advance too", "a*?", "aab", {}, {"", "", "", ""}},
      {"empty match after a match", "a*", "baac", {}, {"", "aa", "", ""}},
      {"chinese characters are single characters",
       ZHONG ".",
       ZHONG WEN ZHONG "x",
       {},
       {ZHONG WEN, ZHONG "x"}},
      {"one character matches one dot", "^.$", ZHONG, {}, {ZHONG}},
      {"trail byte is not a letter", "A", "\x81\x41", {}, {}},
      {"trail byte is not a letter ignoring case", "a", "\x81\x41", {}, {}},
      {"word class is ascii only", "\\w+", "ab" ZHONG "cd", {}, {"ab", "cd"}},
      {"white space", "a\\s+b", "a \t\r\nb", {}, {"a \t\r\nb"}},
      {"unicode escape", "\\u4E2D", "x" ZHONG, {}, {ZHONG}},
      {"two-digit hex escape", "\\x41", "bA", {}, {"A"}},
      {"class with anything", "a[^]b", "a\nb", {}, {"a\nb"}},
      {"back reference to an unset group matches empty", "(a)?(b\\1)", "b", {}, {"b"}, 2},
      {"negated class takes line feeds", "<[^>]*>", "<a\nb>", {}, {"<a\nb>"}},
      {"quote marker off is literal",
       QUOTE_MARKER "x",
       QUOTE_MARKER "x\"x",
       {},
       {QUOTE_MARKER "x"}},
      {"quote marker on",
       QUOTE_MARKER "(.*?)" QUOTE_MARKER,
       "[\"ab\",\"" ZHONG "\"]",
       {.multiline = false, .quoteMarker = true},
       {"\"ab\"", "\"" ZHONG "\""}},
      {"invalid bytes match one character", "<.>", "<\xFF><\x81>", {}, {"<\xFF>", "<\x81>"}},
      {"a byte that is no character in the pattern matches itself",
       "<\xFF>",
       "?<\xFF>",
       {},
       {"<\xFF>"}},
      {"empty pattern matches everywhere", "", "ab", {}, {"", "", ""}},
  };
  for (const ScanRow& row : rows) ExpectScan(row);
}

TEST(RegexObject, SourcePatternsCutGroups) {
  // The checks after the loop take rows[1] by index, so the three-group row must stay second.
  const ScanRow rows[] = {
      {"question title across a line feed",
       "target=\"_blank\">(.*?)</a>.*\\n<span class=\"succ-times\">",
       "<a target=\"_blank\">Q1</a> x\n<span class=\"succ-times\">1</span>\n"
       "<a target=\"_blank\">" ZHONG "</a>\n<span class=\"succ-times\">2</span>",
       {},
       {"Q1", ZHONG},
       1},
      {"three-group pattern with literal braces",
       "c-abstract\">(.*?)</div>.*?{\"title\":\"(.*?)\",\"url\":\"(.*?)\"}'",
       "<div class=\"c-abstract\">A" WEN "</div><div data='{\"title\":\"T\",\"url\":\"U\"}'>",
       {},
       {"A" WEN},
       1},
      {"address with the quote marker",
       "<a href=" QUOTE_MARKER "/article(.*?)" QUOTE_MARKER,
       "<a href=\"/article/1.html\"><A HREF=\"/ARTICLE/2.html\">",
       {.multiline = false, .quoteMarker = true},
       {"/1.html", "/2.html"},
       1},
      {"invalid bytes survive in a group",
       "<p>(.*?)</p>",
       "<p>a\xFF"
       "b\x81</p><p>\x81</p>",
       {},
       {"a\xFF"
        "b\x81",
        "\x81"},
       1},
      {"lone lead byte at the end", "x(.*)", "x\xD6", {}, {"\xD6"}, 1},
  };
  for (const ScanRow& row : rows) ExpectScan(row);

  // ExpectScan reads one group per row, so the other groups of the same match are read here.
  RegexObject three;
  ASSERT_TRUE(three.Create(rows[1].pattern, rows[1].subject));
  EXPECT_EQ(three.GroupCount(), 3);
  EXPECT_EQ(three.SubMatchView(1, 2), "T");
  EXPECT_EQ(three.SubMatchView(1, 3), "U");
  EXPECT_EQ(three.SubMatchView(1, 1), "A" WEN);
}

TEST(RegexObject, FailuresAndOutOfRange) {
  // Each of these must fail in Create and still leave an object that can be read, with zero counts
  // and empty text.
  const std::string rejected[] = {"(", "[a", "a)", "*a", "a**", "(?<n", "\\C"};
  for (const std::string& pattern : rejected) {
    RegexObject regex;
    EXPECT_FALSE(regex.Create(pattern, "a(b)c")) << "pattern " << Escaped(pattern);
    EXPECT_EQ(regex.MatchCount(), 0) << Escaped(pattern);
    EXPECT_EQ(regex.GroupCount(), 0) << Escaped(pattern);
    EXPECT_EQ(regex.SubMatchView(1, 1), "") << Escaped(pattern);
  }

  RegexObject fresh;
  EXPECT_EQ(fresh.MatchCount(), 0);
  EXPECT_EQ(fresh.GroupCount(), 0);
  EXPECT_EQ(fresh.SubMatchView(1, 1), "");

  // Finding nothing is no failure, so a caller has to look at MatchCount and not only at the
  // result of Create.
  RegexObject none;
  EXPECT_TRUE(none.Create("z(z)", "abc"));
  EXPECT_EQ(none.MatchCount(), 0);
  EXPECT_EQ(none.GroupCount(), 1) << "the pattern's groups, whatever it matched";
  EXPECT_EQ(none.SubMatchView(1, 1), "");

  RegexObject one;
  ASSERT_TRUE(one.Create("(b)", "abc"));
  ASSERT_EQ(one.SubMatchView(1, 1), "b");
  struct Read {
    int match, group;
  };
  // The object holds one match with one group, so each pair breaks exactly one index: past the
  // end, zero or negative. Group 0 is not the whole match here but reads as empty, which is why
  // ExpectScan has to wrap its patterns.
  for (const Read& read :
       {Read{1, 2}, Read{1, 0}, Read{0, 1}, Read{2, 1}, Read{-1, 1}, Read{1, -1}}) {
    EXPECT_EQ(one.SubMatchView(read.match, read.group), "")
        << "SubMatchView(" << read.match << ", " << read.group << ")";
  }

  // A group that took no part in the match reads as empty text, the same as one that matched
  // nothing.
  RegexObject unset;
  ASSERT_TRUE(unset.Create("(x)?b", "b"));
  EXPECT_EQ(unset.MatchCount(), 1);
  EXPECT_EQ(unset.SubMatchView(1, 1), "");
}

TEST(RegexObject, CopiesShareTheRunAndSurviveANewCreate) {
  RegexObject original;
  ASSERT_TRUE(original.Create("(\\d)", "a1b2"));
  RegexObject copy(original);
  EXPECT_EQ(copy.MatchCount(), 2);
  EXPECT_EQ(copy.SubMatchView(2, 1), "2");
  // A new Create on the copy must replace only the copy's results; the original keeps its two
  // matches and its group.
  ASSERT_TRUE(copy.Create("x", "x"));
  EXPECT_EQ(copy.MatchCount(), 1);
  EXPECT_EQ(copy.GroupCount(), 0);
  EXPECT_EQ(original.MatchCount(), 2);
  EXPECT_EQ(original.GroupCount(), 1);
  EXPECT_EQ(original.SubMatchView(2, 1), "2");

  RegexObject assigned;
  assigned = original;
  EXPECT_EQ(assigned.SubMatchView(1, 1), "1");
  RegexObject moved(std::move(assigned));
  EXPECT_EQ(moved.SubMatchView(2, 1), "2");
}

TEST(RegexObject, LimitsStopHostileRunsWhateverTheLoad) {
  // Exponential backtracking in one match call hits the engine's match limit.
  RegexObject catastrophic;
  // The nested loops can divide 40 letters in 2^39 ways, and the "!" makes "$" fail after each of
  // them.
  EXPECT_FALSE(catastrophic.Create("(a+)+$", std::string(40, 'a') + "!", {.multiline = false}));
  EXPECT_EQ(catastrophic.MatchCount(), 0);

  // Each match is within the limit but costly, and there are many: the
  // scan's budget of steps ends it.
  std::string subject;
  // In each piece the first branch tries up to 2^19 divisions of the 20 letters from the first "a"
  // alone, finds no "b", and only then can the scan reach the "x". One piece is affordable, as the
  // fine object below shows, but 2000 are not. The stopped scan reports no matches at all, not a
  // partial list.
  for (int k = 0; k < 2000; ++k) subject += std::string(20, 'a') + "!x";
  RegexObject slow;
  EXPECT_FALSE(slow.Create("(a+)+b|x", subject));
  EXPECT_EQ(slow.MatchCount(), 0);

  // The same pattern over a short text still works.
  RegexObject fine;
  EXPECT_TRUE(fine.Create("(a+)+b|x", std::string(20, 'a') + "!x"));
  EXPECT_EQ(fine.MatchCount(), 1);

  // The budget grows with the subject: more cheap matches than a short
  // subject's budget allows, spread over a long one, are all found.
  constexpr int kMatches = 150'000;
  std::string dense;
  // Each item is 3 + 1 + 4 + 24 = 32 bytes long, so the reserved room fits exactly.
  dense.reserve(kMatches * 32);
  for (int k = 0; k < kMatches; ++k)
    dense += "<i>" + std::to_string(k % 10) + "</i>" + std::string(24, ' ');
  RegexObject many;
  EXPECT_TRUE(many.Create("<i>(.*?)</i>", dense));
  ASSERT_EQ(many.MatchCount(), kMatches);
  // The last item has k = 149,999, whose last digit is 9.
  EXPECT_EQ(many.SubMatchView(kMatches, 1), "9");
}

TEST(RegexObject, GroupsOfALongMixedText) {
  // Long runs of Chinese between markup exercise the offset map's checkpoints.
  std::string subject, expected;
  for (int k = 0; k < 300; ++k) {
    std::string body;
    // One-byte letters between two-byte characters make byte offsets and character counts drift
    // apart: for k = 8 the body has 8 characters in 14 bytes. Bodies run from 0 to 69 characters,
    // and an empty one still counts as a match, so the count stays 300.
    for (int c = 0; c < k % 70; ++c) body += c % 7 == 0 ? "a" : ZHONG;
    subject += "<i>" + body + "</i>\n" + std::string(k % 13, ' ');
    expected += body;
  }
  RegexObject regex;
  ASSERT_TRUE(regex.Create("<i>(.*?)</i>", subject));
  ASSERT_EQ(regex.MatchCount(), 300);
  std::string joined;
  for (int k = 1; k <= regex.MatchCount(); ++k) joined += regex.SubMatchView(k, 1);
  // Joining all groups catches an offset that is wrong by a single byte in any of them.
  EXPECT_EQ(joined, expected);
}

}  // namespace
}  // namespace quenlit
