#pragma once
// Reading UTF-8 one character at a time, tolerant of invalid bytes, over the
// text layer's decoder.

#include <cstddef>
#include <string>
#include <string_view>

#include "text/char_codec.h"

namespace quenlit {

struct Utf8Char {
  char32_t code = 0;
  std::size_t size = 0;  // bytes taken from the input, at least 1
  bool valid = false;    // false: `code` is U+FFFD for an invalid sequence
};

// The character that starts `text` (which must not be empty). An invalid
// sequence takes its longest valid-looking prefix (at least one byte), so
// reading on never skips a valid character.
Utf8Char ReadUtf8Char(std::string_view text);

// The code of the well-formed three-byte sequence that starts `text`, 0 when
// none does: most characters of Chinese text, read without the general
// decoder.
constexpr char32_t ThreeByteChar(std::string_view text) {
  if (text.size() < 3) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  const auto second = static_cast<unsigned char>(text[1]);
  const auto third = static_cast<unsigned char>(text[2]);
  if ((lead & 0xF0) != 0xE0 || (second & 0xC0) != 0x80 || (third & 0xC0) != 0x80) return 0;
  const char32_t code = (lead & 0x0Fu) << 12 | (second & 0x3Fu) << 6 | (third & 0x3Fu);
  // Overlong forms and surrogates are no characters.
  return code < 0x800 || (code >= 0xD800 && code <= 0xDFFF) ? 0 : code;
}

// C0 controls, DEL and C1 controls.
constexpr bool IsControlCharacter(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

// Appends the UTF-8 form of `code` (which must be a Unicode scalar value).
inline void AppendUtf8(std::string& out, char32_t code) {
  char bytes[4];
  out.append(bytes, EncodeUtf8(code, bytes));
}

// True when `text` is valid UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

}  // namespace quenlit
