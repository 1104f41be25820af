#pragma once
// Conversions between the program's code page 936 text and UTF-8, and
// percent-encoding of keywords. None of them fails: bytes that are invalid in
// the source encoding become "?" (so UTF-8 and GBK pages show them alike),
// characters the target lacks become "?", and the rest of the text always
// survives.

#include <string>
#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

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

}  // namespace quenlit
