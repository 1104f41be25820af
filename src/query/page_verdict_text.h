#pragma once
// The texts of a page as a browser shows them, for the block classifier:
// its title and its visible text, in code page 936, with character
// references decoded and every kind of white space (U+3000 and NBSP too) one
// space, full-width commas read as ASCII ones. Pure and thread-safe.

#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

// `text` (code page 936) in that shown form: U+3000 and the full-width comma
// replaced, runs of white space one space, none at the ends.
Text ShownForm(std::string_view text);

// The shown form of the first <title> element that lies outside scripts,
// styles and comments; empty when there is none. `body` is UTF-8 when valid
// as such, else read as code page 936.
Text ShownTitle(std::string_view body);

// The shown form of the text `body` displays (scripts, styles and tags
// dropped), read as ShownTitle reads it.
Text ShownText(std::string_view body);

}  // namespace quenlit
