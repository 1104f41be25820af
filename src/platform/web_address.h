#pragma once
// Which addresses may be handed to the default browser: only web pages. A
// scraped page or a redirect must never make the program open a local file,
// run a script URL or start a command.

#include <string_view>

namespace quenlit {

// True when `address` starts with "http://" or "https://" (scheme letters in
// any case), names something after the scheme, and holds no control byte or
// space (which a browser would not take as part of one address).
bool IsWebAddress(std::string_view address);

}  // namespace quenlit
