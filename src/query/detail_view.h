#pragma once
// What "查看原文" opens for a result.

#include <optional>

#include "query/result.h"
#include "query/source_table.h"
#include "text/gbk_text.h"

namespace quenlit {

// The redirect target `address` answers with (its "Location: " header, read
// without following the redirect). A web search link ("/link?url=") that
// answers 200 instead gives the target its body names (LinkTargetFromBody),
// or else `address` itself. "" when there is none, the request fails, or
// `address` is no http or https address.
Text ResolveRedirect(const Text& address);

// The address "查看原文" opens for `result` of a source with `traits`: the
// result's address; where the source resolves links, what it leads to as
// ResolveRedirect tells it for a "/link?url=" link, whatever its path (one
// request), unless the result's address opens as it is. In the form
// BrowserAddress gives it; nothing when the result has no address or
// BrowserAddress refuses it.
std::optional<Text> AddressToOpen(const Result& result, const SourceTraits& traits);

}  // namespace quenlit
