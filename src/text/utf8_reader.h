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
// reading on never skips a valid character. Inline: it runs once per
// character of every cell written.
inline Utf8Char ReadUtf8Char(std::string_view text) {
  Utf8Char c;
  c.size = DecodeUtf8(reinterpret_cast<const unsigned char*>(text.data()), text.size(), c.code);
  // The decoder gives U+FFFD for what is invalid; only its own three bytes
  // stand for it validly.
  c.valid = c.code != kReplacementChar || text.substr(0, c.size) == "\xEF\xBF\xBD";
  return c;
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
