#pragma once
// Where the web search's "/link?url=" page sends the browser when it answers
// 200 with a page instead of redirecting. Pure and thread-safe.

#include <cstddef>
#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

// Targets longer than this are not taken.
inline constexpr std::size_t kMaxLinkTarget = 8 * 1024;

// The address `body` names, from whichever of these comes first in it:
//  - [window.]location.replace("…"), [window.]location.href = "…" or
//    [window.]location = "…" (either quote, spaces allowed): script escapes are decoded (\/ \"
//    \\ \xHH \uXXXX \u{…}, a non-ASCII character percent-encoded as UTF-8);
//  - <meta http-equiv="refresh" content="0;URL='…'">: names and "URL" in any
//    letter case, quotes optional, "&amp;" read as "&".
// Empty when none of them names a target, or the one named is empty, longer
// than kMaxLinkTarget or holds a control byte. The target is not checked to
// be a web address: whatever opens it applies IsWebAddress.
Text LinkTargetFromBody(std::string_view body);

}  // namespace quenlit
