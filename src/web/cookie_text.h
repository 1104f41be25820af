#pragma once
// Cookie texts: the name=value pairs of one site joined by "; ", as the
// request routines send and hand back cookies.

#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

// The name=value parts of the "Set-Cookie" lines of a raw response header
// block (already passed through NormalizeSetCookie), in order, joined by "; ".
Text CollectSetCookies(std::string_view headerBlock);

// The trimmed text before the first "=" (the whole entry trimmed without one).
Text CookieName(std::string_view entry);

}  // namespace quenlit
