#pragma once
// The suggestion service's reply read as a list of keywords, only when it has
// the service's shape; anything else (an HTML page, a verification page,
// other JSON) gives no list. Pure, thread-safe and bounded.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "text/gbk_text.h"

namespace quenlit {

// A longer reply is not read at all; the real service sends about a kilobyte.
inline constexpr std::size_t kMaxSuggestionReply = 64 * 1024;

struct SuggestionReplyStrings {
  std::optional<Text> keyword;  // the reply's top-level "q" string: the keyword it answers
  std::vector<Text> items;      // its list, in reply order
};

// The strings of `reply` (code page 936 text), from either
//  - JSONP: window.baidu.sug({q:…,p:…,s:["…",…]}) with an optional ";", keys
//    quoted or bare; or
//  - JSON: {"q":…,"g":[{"q":"…",…},…]}: the "q" string of each "g" item
//    (items without one are passed over).
// In either form the list comes from "s" when present, else from "g", and the
// keyword from the top-level "q" when it is a string; other keys may hold any
// JSON value. String escapes are decoded (\" \\ \/ \b \f \n \r \t \uXXXX with
// surrogate pairs); a character code page 936 lacks, a lone surrogate and
// \u0000 become "?". White space may surround the whole. Items are neither
// filtered nor cut here. nullopt when the reply has neither shape, is
// malformed, nests deeper than 16 levels or is longer than
// kMaxSuggestionReply; an empty list when the shape holds no strings.
std::optional<SuggestionReplyStrings> ParseSuggestionReply(std::string_view reply);

// The same for a raw reply: `body` decoded by the charset its header block
// (then a <meta> in it) declares, code page 936 when it declares none.
std::optional<SuggestionReplyStrings> ParseSuggestionResponse(std::string_view headerBlock,
                                                              std::string_view body);

}  // namespace quenlit
