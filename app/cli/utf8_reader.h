#pragma once
// Reading UTF-8 one character at a time, tolerant of invalid bytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace quenlit {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Char {
  char32_t code = 0;
  std::size_t size = 0;  // bytes taken from the input, at least 1
  bool valid = false;    // false: `code` is U+FFFD for an invalid sequence
};

// The character that starts `text` (which must not be empty). Overlong forms,
// surrogates, code points above U+10FFFF and cut-off sequences are invalid;
// an invalid sequence takes its longest valid-looking prefix (at least one
// byte), so reading on never skips a valid character.
Utf8Char ReadUtf8Char(std::string_view text);

// C0 controls, DEL and C1 controls.
constexpr bool IsControlCharacter(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

// Appends the UTF-8 form of `code` (which must be a Unicode scalar value).
void AppendUtf8(std::string& out, char32_t code);

// True when `text` is valid UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

}  // namespace quenlit
