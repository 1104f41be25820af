#pragma once
// Cookies across the redirect hops of one transfer: what the request's own
// Cookie line becomes after a hop, and where a caller's cookies may go.

#include <string_view>

#include "web/curl_handles.h"

namespace quenlit {

// Merges the cookies that the redirect response head `head` sets into the
// "Cookie" line of `headers` (as MergeCookies merges them: the hop's first),
// keeping the line's name and place. Nothing when the head sets none or there
// is no such line; false when out of memory.
bool MergeHopCookies(std::string_view head, CurlSlist& headers);

// Whether the Location of the redirect response head `head`, received in
// answer to `current`, leads to another scheme, host or port than the wire
// address `first`; true when it cannot be read.
bool RedirectLeavesOrigin(std::string_view first, std::string_view current, std::string_view head);

}  // namespace quenlit
