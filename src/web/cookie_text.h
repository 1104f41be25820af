#pragma once
// Cookie entries ("name=value"), as the query keeps them per site.

#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

// The trimmed text before the first "=" (the whole entry trimmed without one).
Text CookieName(std::string_view entry);

}  // namespace quenlit
