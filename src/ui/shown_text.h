#pragma once
// How much of a text the window shows in one list cell or pane: a page may
// hand it a title of megabytes, which the widgets would take seconds to lay
// out. The command line and the results keep the whole text.

#include <cstddef>
#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

inline constexpr std::size_t kMaxShownBytes = 4096;

// `text` (code page 936) when it has at most kMaxShownBytes bytes; otherwise
// its first characters that fit in them, then "…". In `colourMarked` text a
// "#" left at the cut without its colour goes too, so that the ellipsis is
// not read as a colour.
Text ShownText(std::string_view text, bool colourMarked = false);

}  // namespace quenlit
