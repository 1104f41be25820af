#pragma once
// Text for a terminal line, from whatever a site or a file put in it. Pure
// and thread-safe.

#include <string>
#include <string_view>

namespace quenlit {

// `utf8` safe to print as part of one line: tab, line feed and carriage return
// become a space, every other control character (C0, DEL, C1) and every
// invalid sequence U+FFFD, so page text can neither break the layout nor send
// escape sequences to the terminal.
std::string PrintableText(std::string_view utf8);

}  // namespace quenlit
