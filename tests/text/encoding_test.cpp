/*
 * Pins the conversions between code page 936 and UTF-8, and percent-encoding, byte for byte.
 * Tables state the expected bytes of each direction, and one runner serves both one-argument
 * conversions. The round-trip tests then cover far more input, but they only compare the two
 * directions with each other, so a matching error in both would pass there; the tables are what
 * rules that out. Mismatches are printed through Escaped, which keeps non-ASCII bytes readable.
 */
#include "text/encoding.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>

#include "escaped.h"

namespace quenlit {
namespace {

using testing::Escaped;

// Code page 936: "中" D6 D0, "文" CE C4, full-width space A1 A1, middle dot A1 A4,
// euro sign 80. UTF-8: "中" E4 B8 AD, "文" E6 96 87, euro E2 82 AC.

TEST(Encoding, UrlEncode) {
  struct Row {
    const char* name;
    std::string text;
    // Without keepUnreserved even letters are encoded; with it, letters, digits, "-" and "." stay,
    // while "_" and "~" are still encoded. toUtf8 converts from code page 936 before encoding, so
    // D6 D0 gives %E4%B8%AD instead of %D6%D0.
    bool keepUnreserved, toUtf8;
    std::string expected;
  };
  // A literal is broken after a hex escape when the next character is itself a hex digit: "\xD0a"
  // would be read as one escape. Adjacent literals are joined only after their escapes are read.
  const Row rows[] = {
      {"empty", "", true, true, ""},
      {"every byte encoded", "abc", false, false, "%61%62%63"},
      {"unreserved kept", "abc", true, false, "abc"},
      {"dash and dot kept, slash and underscore not", "a-b.c/d_e", true, false, "a-b.c%2Fd%5Fe"},
      {"other marks encoded", "~*+&= ", true, false, "%7E%2A%2B%26%3D%20"},
      {"leading zero", "\t", false, false, "%09"},
      {"upper-case digits", "\xD6\xD0", true, false, "%D6%D0"},
      {"utf-8 of chinese",
       "\xD6\xD0"
       "a",
       true, true, "%E4%B8%ADa"},
      {"utf-8 without unreserved",
       "\xD6\xD0"
       "a",
       false, true, "%E4%B8%AD%61"},
      {"digits kept", "09AZaz", true, false, "09AZaz"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(UrlEncode(row.text, row.keepUnreserved, row.toUtf8), row.expected)
        << row.name << ": UrlEncode(" << Escaped(row.text) << ", " << row.keepUnreserved << ", "
        << row.toUtf8 << ")";
  }
}

// A table row of a one-argument conversion.
struct ConversionRow {
  const char* name;
  std::string input, expected;
};

// The routine name serves only the failure message. EXPECT lets the remaining rows run after one
// fails.
template <typename Convert>
void ExpectConversions(const char* routine, Convert convert, std::span<const ConversionRow> rows) {
  for (const ConversionRow& row : rows) {
    EXPECT_EQ(convert(row.input), row.expected)
        << row.name << ": " << routine << "(" << Escaped(row.input) << ")";
  }
}

TEST(Encoding, AnsiToUtf8) {
  // How much one ? swallows depends on the second byte. In 81 3C the "<" is below 40, the lowest
  // trail byte, so only 81 is replaced. In A1 40 the pair has no character but "@" is ASCII, so it
  // is kept. In A2 AB both bytes go into one ?.
  const ConversionRow rows[] = {
      {"empty", "", ""},
      {"ascii", "<a href=\"x\">", "<a href=\"x\">"},
      {"chinese", "\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87"},
      {"euro sign takes three bytes", "\x80\x80\x80\x80",
       "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"},
      {"full-width space", "\xA1\xA1", "\xE3\x80\x80"},
      {"middle dot", "\xA1\xA4", "\xC2\xB7"},
      {"trail byte in ascii range", "\x81\x40", "\xE4\xB8\x82"},
      {"lone lead byte at the end shows as ? like invalid utf-8", "a\x81", "a?"},
      {"lead byte before markup", "\x81<b>", "?<b>"},
      {"unmapped pair with ascii trail keeps the ascii", "\xA1@x", "?@x"},
      {"unmapped pair is one ?",
       "\xA2\xAB"
       "x",
       "?x"},
      {"lead byte FE with a trail no character has", "\xFE\xFF", "?"},
      {"byte FF",
       "a\xFF"
       "b",
       "a?b"},
      {"zero byte carried over", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  ExpectConversions("AnsiToUtf8", AnsiToUtf8, rows);
}

TEST(Encoding, Utf8ToAnsi) {
  // A well-formed character the page lacks costs one ?, however long it is, and so does a sequence
  // cut short, such as E4 B8. Bytes that can't belong together cost one each: A0 may not follow
  // ED, so ED A0 80 gives three.
  const ConversionRow rows[] = {
      {"empty", "", ""},
      {"ascii unchanged", "<div class=\"c-abstract\">x</div>", "<div class=\"c-abstract\">x</div>"},
      {"chinese", "\xE4\xB8\xAD\xE6\x96\x87", "\xD6\xD0\xCE\xC4"},
      {"euro sign", "\xE2\x82\xAC", "\x80"},
      {"latin letter in the code page", "\xC4\x81", "\xA8\xA1"},
      {"character the code page lacks",
       "a\xED\x95\x9C"
       "b",
       "a?b"},
      {"character beyond the BMP is one ?", "\xF0\x9F\x98\x80!", "?!"},
      {"replacement character", "\xEF\xBF\xBD", "?"},
      {"stray continuation byte",
       "a\x80"
       "b",
       "a?b"},
      {"invalid lead byte", "\xC0\xAF", "??"},
      {"truncated at the end", "ab\xE4\xB8", "ab?"},
      {"truncated before ascii", "\xE4\xB8<p>", "?<p>"},
      {"encoded surrogate", "\xED\xA0\x80", "???"},
      {"overlong three bytes", "\xE0\x9F\xBF", "???"},
      {"first and last three-byte codes the page lacks", "\xE0\xA0\x80\xED\x9F\xBF", "??"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "????"},
      {"rest survives a bad byte",
       "x\xFF\xE4\xB8\xAD"
       "y",
       "x?\xD6\xD0y"},
      {"no-break space is a space",
       "a\xC2\xA0"
       "b\xC2\xA0",
       "a b "},
      {"byte-order mark dropped", "\xEF\xBB\xBF<html>", "<html>"},
      {"mark where pages were joined dropped", "</html>\xEF\xBB\xBF<html>", "</html><html>"},
      {"mark between characters", "\xE4\xB8\xAD\xEF\xBB\xBF\xE6\x96\x87", "\xD6\xD0\xCE\xC4"},
      {"mark alone", "\xEF\xBB\xBF", ""},
  };
  ExpectConversions("Utf8ToAnsi", Utf8ToAnsi, rows);
}

TEST(Encoding, EveryDoubleByteCharacterRoundTrips) {
  // A few codes share a character with another code, so the check is that the
  // way back gives a code for the same character.
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const std::string code = {static_cast<char>(lead), static_cast<char>(trail)};
      const std::string utf8 = AnsiToUtf8(code);
      // The lead byte is at least 81, so a leading ? can only mean that the pair was rejected, as
      // happens for trail 7F, which lies inside the loop's range.
      if (utf8.starts_with("?")) continue;  // not a character (the mapping test checks which)
      const std::string back = Utf8ToAnsi(utf8);
      ASSERT_EQ(AnsiToUtf8(back), utf8)
          << Escaped(code) << " -> " << Escaped(utf8) << " -> " << Escaped(back);
    }
  }
}

TEST(Encoding, MixedRunsOfEveryLengthRoundTrip) {
  // Runs of ASCII and Chinese of every length cross the word-sized fast path at
  // every alignment.
  std::mt19937 random(7);
  // All runs go into one string, so the length of each shifts where the next one starts. Every
  // fifth run adds no Chinese, which joins its letters to those of the following run, up to 36 in
  // a row.
  std::string ansi;
  for (int run = 0; run < 400; ++run) {
    const int length = static_cast<int>(random() % 19);
    for (int k = 0; k < length; ++k) ansi += static_cast<char>('a' + random() % 26);
    for (int k = 0; k < run % 5; ++k) ansi += "\xD6\xD0";
  }
  const std::string utf8 = AnsiToUtf8(ansi);
  ASSERT_EQ(Utf8ToAnsi(utf8), ansi);
}

TEST(Encoding, RoundTripsThroughUtf8) {
  const struct {
    std::string text;
    bool survives;
  } rows[] = {
      {"", true},
      {"plain <b>ASCII</b>", true},
      {"\xD6\xD0\xCE\xC4 \xA1\xA1\x80", true},  // characters, full-width space, euro
      {"a\xFF", false},                         // no character
      {"\xD6\xD0\x81", false},                  // a lead byte at the end
      {"\x81\x30", false},                      // a lead byte before "0", no second byte
      {"\xA1\x7F", false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(RoundTripsThroughUtf8(row.text), row.survives) << Escaped(row.text);
    // Holds the predicate to what it promises: its answer must agree with really converting there
    // and back. A lone 81 comes back as ?, so the texts differ.
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(row.text)) == row.text, row.survives) << Escaped(row.text);
  }
}

}  // namespace
}  // namespace quenlit
