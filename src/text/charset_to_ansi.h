#pragma once
// A page body in its declared charset to the program's code page 936 text.
// Never fails on bad bytes: what is invalid or missing becomes "?".

#include <optional>
#include <string_view>

#include "text/declared_charset.h"
#include "text/gbk_text.h"

namespace quenlit {

// `bytes` in the charset iconv knows as `charset` to code page 936 text: each
// invalid byte, an incomplete sequence at the end, and each character code
// page 936 lacks become one "?". nullopt when iconv does not know `charset`.
std::optional<Text> CharsetToAnsi(std::string_view bytes, std::string_view charset);

// `bytes` as text by `declared`: kUtf8 through Utf8ToAnsi, kCp936 unchanged,
// kOther through CharsetToAnsi. kNone, or a name iconv does not know, falls
// back to `fallback` (the source's fixed choice: kUtf8 or else unchanged).
// Bodies that share a charset are meant to be joined first and converted
// once, so that no character is split at a page boundary.
Text PageBytesToAnsi(std::string_view bytes, const DeclaredCharset& declared,
                     CharsetFamily fallback);

}  // namespace quenlit
