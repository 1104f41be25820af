#pragma once
// Conversions between the program's code page 936 text, UTF-8 and UTF-16LE,
// and percent-encoding of keywords. None of them fails: bytes that are invalid
// in the source encoding become "?" on the way to UTF-8 and code page 936 (so
// UTF-8 and GBK pages show them alike) and U+FFFD on the way to UTF-16,
// characters the target lacks become "?", and the rest of the text always
// survives.

#include <string>
#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

// The code page numbers the program speaks of. "The system's ANSI code page"
// (0) is code page 936 on this system, by definition.
inline constexpr int kCodePageSystem = 0;
inline constexpr int kCodePage936 = 936;
inline constexpr int kCodePageUtf8 = 65001;

// Each byte of `text` (or of its UTF-8 form with `toUtf8`) as "%" and two
// upper-case hex digits; with `keepUnreserved`, A-Z a-z 0-9 "-" "." stay as
// they are. The empty text gives the empty text.
Text UrlEncode(std::string_view text, bool keepUnreserved = false, bool toUtf8 = false);

// Code page 936 text to UTF-8 bytes (no terminating zero in the result). All of
// `text` is converted; a zero byte is carried over like any ASCII byte. A lead
// byte that makes no character is one "?" (with the next byte when that is not
// ASCII), as is every other byte that is no character.
std::string AnsiToUtf8(std::string_view text);

// Whether Utf8ToAnsi(AnsiToUtf8(text)) gives `text` back: every byte belongs
// to a character of the code page.
bool RoundTripsThroughUtf8(std::string_view text);

// UTF-8 bytes to code page 936 text, all of them, as AnsiToUtf8. Each invalid
// sequence (its longest valid-looking prefix) and each character the code page
// lacks becomes one "?", but for two: a no-break space becomes a space, and
// U+FEFF (a byte-order mark, at the start or where pages were joined) is
// dropped. Linear, with a fast path for ASCII runs.
Text Utf8ToAnsi(std::string_view utf8);

// Text in `codePage` (936, 0 or 65001) to UTF-16LE bytes ending with one zero
// unit (two zero bytes); the empty text, or another code page, gives just the
// zero unit. Conversion stops at the first zero byte of `text`.
Bytes TextToWide(std::string_view text, int codePage = kCodePageUtf8);

// UTF-16LE bytes (up to their first zero unit; an odd last byte is ignored) to
// text in `codePage` (936, 0 or 65001; another code page gives ""). Unpaired
// surrogates become "?" in code page 936 and U+FFFD in UTF-8.
Text WideToText(std::string_view wide, int codePage = kCodePageSystem);

}  // namespace quenlit
