#pragma once
// What "查看原文" opens for a result.

#include <optional>

#include "query/result.h"
#include "text/gbk_text.h"

namespace quenlit {

// The redirect target `address` answers with (its "Location: " header, read
// without following the redirect). A web search link ("/link?url=") that
// answers 200 instead gives the target its body names (LinkTargetFromBody),
// or else `address` itself. "" when there is none, the request fails, or
// `address` is no http or https address.
Text ResolveRedirect(const Text& address);

// The address "查看原文" opens for `result` while `source` is picked: the
// result's address, for the web search its redirect target (one request), in
// the form BrowserAddress gives it. Nothing when the result has no address or
// BrowserAddress refuses it.
std::optional<Text> AddressToOpen(const Result& result, int source);

}  // namespace quenlit
