#pragma once
// Cookie texts: the name=value pairs of one site joined by "; ", as the
// request routines send and hand back cookies.

#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

// The name=value parts of the "Set-Cookie" lines of a raw response header
// block (already passed through NormalizeSetCookie), in order, joined by "; ".
Text CollectSetCookies(std::string_view headerBlock);

// Merges received cookies into sent ones: both lose all spaces; a received
// cookie replaces a sent one of the same name, received "name=deleted" drops
// it, duplicates go. The result is also stored in `sent`.
Text MergeCookies(Text& sent, Text& received);

// The trimmed text before the first "=" (the whole entry trimmed without one).
Text CookieName(std::string_view entry);

// The pieces of `text` split on `separator`, each kept once, joined by it.
Text JoinDistinct(std::string_view text, std::string_view separator);

}  // namespace quenlit
