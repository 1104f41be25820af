#pragma once
// Which addresses may be handed to the default browser: only web pages. A
// scraped page or a redirect must never make the program open a local file,
// run a script URL or start a command.

#include <optional>
#include <string>
#include <string_view>

namespace quenlit {

// True when `address` starts with "http://" or "https://" (scheme letters in
// any case), names something after the scheme, and holds no control byte or
// space (which a browser would not take as part of one address).
bool IsWebAddress(std::string_view address);

// `address` as it may go to the browser: an "http://" or "https://" address
// (scheme letters in any case) naming something after the scheme, with
// space, control bytes and " < > \ ^ ` { | } percent-encoded (upper-case
// hex; every other byte, "%" and the two bytes of each code page 936
// character included, as it is). nullopt for any other address, for one with
// user information (an "@" before the first "/", "?" or "#" after the
// scheme), which would show one site and open another, and for one with any
// of the bytes above in that part, which names no host.
std::optional<std::string> BrowserAddress(std::string_view address);

}  // namespace quenlit
