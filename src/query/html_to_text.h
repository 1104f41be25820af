#pragma once
// The text a browser shows for an HTML fragment.

#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

// Parses `html` (code page 936) as the content of a page body and returns its
// displayed text in code page 936: tags dropped, script and style content
// dropped, character references decoded, each run of white space shown as one
// space, a line break ("\n") for <br> and around block elements, no white
// space at the start or end of a line, and U+00A0 shown as a plain space.
// Characters code page 936 lacks become "?". Past the first 512 tags the
// rest of the markup is dropped and its text kept. Never fails: the worst
// input gives "".
Text HtmlToText(std::string_view html);

}  // namespace quenlit
