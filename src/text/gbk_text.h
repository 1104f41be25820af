#pragma once
// The program's text: byte strings in code page 936 (GBK), with 1-based byte
// positions. A byte in 0x81..0xFE leads a two-byte character and takes the next
// byte with it, whatever that byte is (0x40..0x7E trail bytes look like ASCII),
// so no search here ever matches from the second byte of a character.
// A lone lead byte at the very end counts as one character.

#include <string>
#include <string_view>
#include <vector>

namespace quenlit {

using Text = std::string;   // code page 936 bytes
using Bytes = std::string;  // raw bytes, e.g. a response body

inline constexpr bool IsLeadByte(unsigned char c) {
  return c >= 0x81 && c <= 0xFE;
}

// 1-based position of the first occurrence of `what` in `text` that starts at or
// after byte position `start` on a character boundary; -1 when absent.
// A `start` below 1 counts as 1. An empty `what` is found at `start` when
// start <= size+1. `ignoreCase` folds ASCII letters only.
long Find(std::string_view text, std::string_view what, long start = 1, bool ignoreCase = false);

// Every occurrence of `from` (found as Find finds it, scanning on after each
// replacement) replaced by `to`. An empty `from` changes nothing.
Text ReplaceAll(std::string_view text, std::string_view from, std::string_view to,
                bool ignoreCase = false);

// ReplaceAll on `text` itself; returns whether anything was found. When
// nothing is, `text` is left untouched and nothing is copied.
bool ReplaceAllIn(Text& text, std::string_view from, std::string_view to, bool ignoreCase = false);

// Removes half-width spaces and full-width spaces (A1 A1) at both ends only.
Text Trim(std::string_view text);

// Removes every half-width and full-width space.
Text RemoveSpaces(std::string_view text);

// Pieces between separators: an empty text gives none, adjacent separators an
// empty piece, a separator at the very end no empty last piece. An empty
// separator gives the whole text as one piece.
std::vector<Text> Split(std::string_view text, std::string_view separator);

// The first n bytes; n <= 0 gives the empty text, n beyond the size the whole text.
Text Left(std::string_view text, long n);

// ASCII-only lower-casing; bytes of two-byte characters stay as they are.
Text AsciiLower(std::string_view text);

}  // namespace quenlit
