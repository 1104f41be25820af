#pragma once
// Cookies across the redirect hops of one transfer: where a caller's cookies may go.

#include <string_view>

#include "web/curl_handles.h"

namespace quenlit {

// Whether the Location of the redirect response head `head`, received in
// answer to `current`, leads to another scheme, host or port than the wire
// address `first`; true when it cannot be read.
bool RedirectLeavesOrigin(std::string_view first, std::string_view current, std::string_view head);

}  // namespace quenlit
