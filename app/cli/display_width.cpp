#include "cli/display_width.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "text/utf8_reader.h"

namespace quenlit {
namespace {

struct Range {
  char32_t first, last;
};

// Sorted, non-overlapping.
constexpr std::array<Range, 18> kZeroWidth = {{
    {0x0300, 0x036F},  // combining diacritical marks
    {0x0483, 0x0489},  // Cyrillic combining marks
    {0x0591, 0x05BD},  // Hebrew points
    {0x0610, 0x061A},  // Arabic marks
    {0x064B, 0x065F},  // Arabic vowel signs
    {0x0E31, 0x0E31},  // Thai marks
    {0x0E34, 0x0E3A},  //
    {0x0E47, 0x0E4E},  //
    {0x1AB0, 0x1AFF},  // combining diacritical marks extended
    {0x1DC0, 0x1DFF},  // combining diacritical marks supplement
    {0x200B, 0x200F},  // zero-width space, joiners, direction marks
    {0x202A, 0x202E},  // embedding and override controls
    {0x2060, 0x2064},  // word joiner, invisible operators
    {0x20D0, 0x20FF},  // combining marks for symbols
    {0x302A, 0x302D},  // ideographic tone marks
    {0xFE00, 0xFE0F},  // variation selectors
    {0xFE20, 0xFE2F},  // combining half marks
    {0xFEFF, 0xFEFF},  // byte order mark
}};

constexpr std::array<Range, 15> kWide = {{
    {0x1100, 0x115F},    // Hangul Jamo leading consonants
    {0x231A, 0x231B},    // watch, hourglass
    {0x2329, 0x232A},    // angle brackets
    {0x2E80, 0x3029},    // CJK radicals, symbols and punctuation
    {0x302E, 0x303E},    //
    {0x3041, 0xA4CF},    // kana, bopomofo, CJK ideographs, Yi
    {0xA960, 0xA97F},    // Hangul Jamo extended A
    {0xAC00, 0xD7A3},    // Hangul syllables
    {0xF900, 0xFAFF},    // CJK compatibility ideographs
    {0xFE10, 0xFE19},    // vertical forms
    {0xFE30, 0xFE6F},    // CJK compatibility forms, small forms
    {0xFF00, 0xFF60},    // full-width forms
    {0xFFE0, 0xFFE6},    // full-width signs
    {0x1F300, 0x1FAFF},  // pictographs and emoji
    {0x20000, 0x3FFFD},  // CJK ideographs, planes 2 and 3
}};

template <std::size_t N>
bool InRanges(const std::array<Range, N>& ranges, char32_t code) {
  const auto it = std::upper_bound(ranges.begin(), ranges.end(), code,
                                   [](char32_t c, const Range& r) { return c < r.first; });
  return it != ranges.begin() && code <= std::prev(it)->last;
}

}  // namespace

int CharWidth(char32_t code) {
  if (code >= 0x20 && code < 0x7F) return 1;       // printable ASCII, most of any cell
  if (code >= 0x4E00 && code <= 0x9FFF) return 2;  // CJK ideographs, most of the rest
  if (IsControlCharacter(code)) return 0;
  if (InRanges(kZeroWidth, code)) return 0;
  return InRanges(kWide, code) ? 2 : 1;
}

int DisplayWidth(std::string_view utf8) {
  int width = 0;
  while (!utf8.empty()) {
    if (const auto byte = static_cast<unsigned char>(utf8.front()); byte >= 0x20 && byte < 0x7F) {
      ++width;
      utf8.remove_prefix(1);
      continue;
    }
    const Utf8Char c = ReadUtf8Char(utf8);
    width += CharWidth(c.code);
    utf8.remove_prefix(c.size);
  }
  return width;
}

std::size_t PrefixFitting(std::string_view utf8, int columns, int* width) {
  std::size_t taken = 0;
  int used = 0;
  while (taken < utf8.size()) {
    const Utf8Char c = ReadUtf8Char(utf8.substr(taken));
    const int w = CharWidth(c.code);
    if (used + w > columns) break;
    used += w;
    taken += c.size;
  }
  if (width) *width = used;
  return taken;
}

}  // namespace quenlit
