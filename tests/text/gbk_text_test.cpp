/*
 * Checks searching, replacing, trimming, splitting, cutting and lower-casing of code page 936
 * text, where the second byte of a character can equal an ASCII letter, sign or space. Many rows
 * are built so that a plain byte search would give another answer than one that steps character by
 * character from the front. Here a lead byte takes whatever byte follows as its trail, even ";" or
 * a space, and stands alone only at the end of the text. Each test runs one table of independent
 * rows.
 */
#include "text/gbk_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "escaped.h"

namespace quenlit {
namespace {

using testing::Escaped;

// "中" is D6 D0, "文" is CE C4; the trail bytes of 81 41 and 81 61 look like "A" and "a".
constexpr const char* kZhong = "\xD6\xD0";

TEST(GbkText, Find) {
  struct Row {
    const char* name;
    std::string text, what;
    // Counted in bytes from 1, as is the result; -1 means not found. Values below 1 count as 1.
    long start;
    bool ignoreCase;
    long expected;
  };
  // A start on a trail byte moves to the next character: in D6 D0 61 D6 D0, start 2 skips to 3 and
  // the match is at 4. An empty search text is found at the start itself, up to one past the end,
  // so for three bytes 4 is valid and 5 is not. Ignoring case folds only ASCII letters, never
  // trail bytes, so 81 61 and 81 41 remain different characters.
  const Row rows[] = {
      {"plain", "hello world", "world", 1, false, 7},
      {"absent", "hello", "xyz", 1, false, -1},
      {"case counts by default", "Hello", "hello", 1, false, -1},
      {"ignore case", "Hello", "hELLO", 1, true, 1},
      {"start skips earlier", "abcabc", "abc", 2, false, 4},
      {"start below one counts as one", "abc", "a", -5, false, 1},
      {"start past end", "abc", "a", 5, false, -1},
      {"empty what at start", "abc", "", 2, false, 2},
      {"empty what one past end", "abc", "", 4, false, 4},
      {"empty what beyond", "abc", "", 5, false, -1},
      {"trail byte is not A", "\x81\x41", "A", 1, false, -1},
      {"trail byte is not a, ignoring case", "\x81\x41", "a", 1, true, -1},
      {"found after a character",
       "\x81\x41"
       "A",
       "A", 1, false, 3},
      {"chinese after chinese", "\xD6\xD0\xCE\xC4", "\xCE\xC4", 1, false, 3},
      {"no match across two characters", "\xD6\xD0\xCE\xC4", "\xD0\xCE", 1, false, -1},
      {"start inside a character moves on",
       "\xD6\xD0"
       "a"
       "\xD6\xD0",
       "\xD6\xD0", 2, false, 4},
      {"trail bytes compare exactly ignoring case", "\x81\x61", "\x81\x41", 1, true, -1},
      {"chinese with ascii ignoring case",
       "x\xD6\xD0"
       "Ab",
       "\xD6\xD0"
       "aB",
       1, true, 2},
      {"lone lead byte at end", "ab\x81", "\x81", 1, false, 3},
      {"what longer than the rest", "ab\x81", "\x81\x41", 1, false, -1},
      {"what longer than the rest ignoring case", "ab\x81", "\x81\x41", 1, true, -1},
      {"repeated trail-looking bytes",
       "\x81\x41\x81\x41"
       "A",
       "A", 1, false, 5},
      {"false candidate then a real one",
       "\x81\x41"
       "xA",
       "A", 1, false, 4},
  };
  for (const Row& row : rows) {
    // The text lives in its own buffer so a read past its end is caught under ASan.
    auto copy = std::make_unique<char[]>(row.text.size());
    // Unlike a std::string, this array has no terminating zero, so even a read one byte past the
    // text falls outside the allocation.
    std::copy(row.text.begin(), row.text.end(), copy.get());
    EXPECT_EQ(
        Find(std::string_view(copy.get(), row.text.size()), row.what, row.start, row.ignoreCase),
        row.expected)
        << row.name << ": Find(" << Escaped(row.text) << ", " << Escaped(row.what) << ", "
        << row.start << ", " << row.ignoreCase << ")";
  }
}

TEST(GbkText, ReplaceAll) {
  struct Row {
    const char* name;
    std::string text, from, to;
    bool ignoreCase;
    std::string expected;
  };
  // The search resumes after the bytes it replaced, not inside the replacement: "aa" with "a" to
  // "aa" gives "aaaa" and ends. In "aaa" the first two letters become "b" and the third is left
  // over.
  const Row rows[] = {
      {"every occurrence", "a-b-c", "-", "+", false, "a+b+c"},
      {"no rescan of the replacement", "aa", "a", "aa", false, "aaaa"},
      {"overlapping occurrences go left to right", "aaa", "aa", "b", false, "ba"},
      {"empty from changes nothing", "abc", "", "x", false, "abc"},
      {"to empty deletes", "a b c", " ", "", false, "abc"},
      {"ignore case", "Ab aB", "ab", "x", true, "x x"},
      {"case counts by default", "Ab ab", "ab", "x", false, "Ab x"},
      {"trail bytes left alone",
       "\x81\x41"
       "A",
       "A", "B", false,
       "\x81\x41"
       "B"},
      {"chinese", "\xD6\xD0\xCE\xC4\xD6\xD0", "\xD6\xD0", "z", false, "z\xCE\xC4z"},
      {"quote marker", "#\xD2\xFD\xBA\xC5(.*?)#\xD2\xFD\xBA\xC5", "#\xD2\xFD\xBA\xC5", "\"", false,
       "\"(.*?)\""},
      {"lone lead byte at end kept", "a\x81", "a", "b", false, "b\x81"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ReplaceAll(row.text, row.from, row.to, row.ignoreCase), row.expected)
        << row.name << ": ReplaceAll(" << Escaped(row.text) << ", " << Escaped(row.from) << ", "
        << Escaped(row.to) << ")";
    // ReplaceAllIn edits its argument, so it gets a copy. Its result is compared with whether the
    // text changed; a row whose replacement equals the text it finds would need its own
    // expectation.
    Text inPlace = row.text;
    EXPECT_EQ(ReplaceAllIn(inPlace, row.from, row.to, row.ignoreCase), row.expected != row.text)
        << row.name;
    EXPECT_EQ(inPlace, row.expected) << row.name << ": ReplaceAllIn";
  }
}

TEST(GbkText, TrimAndRemoveSpaces) {
  struct Row {
    const char* name;
    std::string text, trimmed, withoutSpaces;
  };
  // Spaces are the byte 20 and the pair A1 A1; tabs and line breaks are not. Pairs must be read
  // from the front: B0 A1 A1 is a character and a lone A1, though its last two bytes look like a
  // full-width space. With one more A1 the ending really is a space, and B0 A1 remains.
  const Row rows[] = {
      {"empty", "", "", ""},
      {"only spaces", "  \xA1\xA1 ", "", ""},
      {"half-width", "  a b  ", "a b", "ab"},
      {"full-width",
       "\xA1\xA1"
       "a\xA1\xA1"
       "b\xA1\xA1",
       "a\xA1\xA1"
       "b",
       "ab"},
      {"tabs and line breaks stay", "\t a\r\n ", "\t a\r\n", "\ta\r\n"},
      {"trail byte A1 is not half a space", "\xB0\xA1\xA1", "\xB0\xA1\xA1", "\xB0\xA1\xA1"},
      {"character then full-width space", "\xB0\xA1\xA1\xA1", "\xB0\xA1", "\xB0\xA1"},
      {"lone lead byte A1 at the end", "a \xA1", "a \xA1", "a\xA1"},
      {"space after a lead byte is its trail", "\x81 ", "\x81 ", "\x81 "},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Trim(row.text), row.trimmed) << row.name << ": Trim(" << Escaped(row.text) << ")";
    EXPECT_EQ(RemoveSpaces(row.text), row.withoutSpaces)
        << row.name << ": RemoveSpaces(" << Escaped(row.text) << ")";
  }
}

TEST(GbkText, Split) {
  struct Row {
    const char* name;
    std::string text, separator;
    std::vector<std::string> expected;
  };
  // A separator closes the piece before it, and no empty piece follows the last one: "a;b;" gives
  // two pieces and ";" gives one empty piece. An empty separator never cuts, so the whole text is
  // one piece.
  const Row rows[] = {
      {"empty text gives none", "", ";", {}},
      {"no separator", "abc", ";", {"abc"}},
      {"pieces in order", "a;b;c", ";", {"a", "b", "c"}},
      {"adjacent separators", "a;;b", ";", {"a", "", "b"}},
      {"separator at the start", ";a", ";", {"", "a"}},
      {"separator at the end", "a;b;", ";", {"a", "b"}},
      {"only a separator", ";", ";", {""}},
      {"two-byte separator", "a\r\nb\r\n\r\nc", "\r\n", {"a", "b", "", "c"}},
      {"empty separator", "abc", "", {"abc"}},
      {"separator inside a character is no separator",
       "\x81;"
       ";x",
       ";",
       {"\x81;", "x"}},
      {"chinese", "\xD6\xD0#\xCE\xC4", "#", {"\xD6\xD0", "\xCE\xC4"}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Split(row.text, row.separator), row.expected)
        << row.name << ": Split(" << Escaped(row.text) << ", " << Escaped(row.separator) << ")";
  }
}

TEST(GbkText, Left) {
  struct Row {
    const char* name;
    std::string text;
    long n;
    std::string left;
  };
  // The length is clamped at both ends: -3 gives nothing, and 10 gives all three bytes of "abc".
  const Row rows[] = {
      {"inside", "abcdef", 2, "ab"}, {"zero", "abc", 0, ""},       {"negative", "abc", -3, ""},
      {"whole", "abc", 3, "abc"},    {"beyond", "abc", 10, "abc"}, {"empty", "", 1, ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Left(row.text, row.n), row.left)
        << row.name << ": Left(" << row.text << ", " << row.n << ")";
  }
}

TEST(GbkText, AsciiLower) {
  // The 41 after 81 is a trail byte and must stay, although alone it would be "A"; the Z behind it
  // is lowered.
  EXPECT_EQ(AsciiLower("AbC\x81\x41Z"), "abc\x81\x41z");
  EXPECT_EQ(AsciiLower(std::string(kZhong) + "X\x81"), std::string(kZhong) + "x\x81");
}

}  // namespace
}  // namespace quenlit
