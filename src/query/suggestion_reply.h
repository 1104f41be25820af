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

// A longer reply is not read at all.
inline constexpr std::size_t kMaxSuggestionReply = 64 * 1024;
// Items past this many are left out.
inline constexpr std::size_t kMaxSuggestions = 20;
// A longer item is cut to this many bytes, on a character boundary.
inline constexpr std::size_t kMaxSuggestionBytes = 256;

// The suggestions of `reply` (code page 936 text) in reply order, from either
//  - JSONP: window.baidu.sug({q:…,p:…,s:["…",…]}) with an optional ";", keys
//    quoted or bare; or
//  - JSON: {"q":…,"g":[{"q":"…",…},…]}: the "q" string of each "g" item
//    (items without one are passed over).
// In either form the list comes from "s" when present, else from "g"; other
// keys may hold any JSON value. String escapes are decoded (\" \\ \/ \b \f
// \n \r \t \uXXXX with surrogate pairs); a character code page 936 lacks, a
// lone surrogate and \u0000 become "?". White space may surround the whole.
// nullopt when the reply has neither shape, is malformed, nests deeper than
// 16 levels or is longer than kMaxSuggestionReply; an empty list when the
// shape holds no strings.
std::optional<std::vector<Text>> ParseSuggestionReply(std::string_view reply);

// The same for a raw reply: `body` decoded by the charset its header block
// (then a <meta> in it) declares, code page 936 when it declares none.
std::optional<std::vector<Text>> ParseSuggestionResponse(std::string_view headerBlock,
                                                         std::string_view body);

}  // namespace quenlit
