#include "query/rich_text.h"

namespace quenlit {
namespace {

bool IsTrailByte(unsigned char c) {
  return c >= 0x40 && c <= 0xFE && c != 0x7F;
}

// One byte that stands alone: "\", "{" and "}" escaped. A byte above 0x7F is
// no character by itself: as \'hh where only a control or the closing brace
// follows, which no reader pairs it with; before more text as U+FFFD (with
// "?" for readers without Unicode), as a reader would otherwise pair it with
// the next byte and spoil the character after it.
void AppendByte(unsigned char c, bool textFollows, Text& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  if (c >= 0x80 && textFollows) {
    out += "\\u-3?";
  } else if (c >= 0x80) {
    out += "\\'";
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
  } else {
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    out += static_cast<char>(c);
  }
}

}  // namespace

Text ColouredRtf(std::string_view colourMarked) {
  Text rtf(kRtfHeader);
  rtf.reserve(kRtfHeader.size() + colourMarked.size() * 2 + 16);
  const auto at = [colourMarked](std::size_t i) {
    return static_cast<unsigned char>(colourMarked[i]);
  };
  const std::size_t size = colourMarked.size();
  // Whether text (not a mark, nor the end) stands at `i`.
  const auto textFollows = [&](std::size_t i) { return i < size && colourMarked[i] != '#'; };
  // Characters are decided on the whole text as it is, never piece by piece:
  // "#" is never a second byte, so a mark always starts where it seems to.
  std::size_t i = colourMarked.find('#');
  bool inPiece = false;
  while (i < size) {
    const unsigned char c = at(i);
    if (c == '#' && i + 1 < size && at(i + 1) == '#') {
      if (inPiece) rtf += '#';
      i += 2;
    } else if (c == '#') {
      if (i + 1 == size) break;  // a "#" at the very end starts no piece
      rtf += "\\cf";
      const unsigned char colour = at(i + 1);
      // The space after the colour is text unless the colour is a digit.
      AppendByte(colour, true, rtf);
      rtf += ' ';
      inPiece = true;
      i += 2;
      // A colour byte that split a character leaves its second byte alone.
      if (IsLeadByte(colour) && i < size && IsTrailByte(at(i))) {
        AppendByte(at(i), textFollows(i + 1), rtf);
        ++i;
      }
    } else if (IsLeadByte(c) && i + 1 < size && IsTrailByte(at(i + 1))) {
      // Whole, as the code page writes it: the second byte may look like "\",
      // "{" or "}" and is no escape.
      if (inPiece) rtf.append(colourMarked.substr(i, 2));
      i += 2;
    } else {
      if (inPiece) AppendByte(c, textFollows(i + 1), rtf);
      ++i;
    }
  }
  rtf += '}';
  return rtf;
}

}  // namespace quenlit
