#pragma once
// What "查看原文" opens for a result.

#include <optional>

#include "query/result.h"
#include "query/source_table.h"
#include "text/gbk_text.h"

namespace quenlit {

// The address "查看原文" opens for `result` of a source with `traits`: the
// result's address; where the source resolves links, unless the result's
// address opens as it is, what that address leads to, whatever its path (one
// request, the redirect read from its Location header without following
// it; a link page answering 200 instead gives the target its body names,
// LinkTargetFromBody, or else itself). In the form BrowserAddress gives it;
// nothing when the result has no address, it is no http or https address,
// the request fails, or BrowserAddress refuses it.
std::optional<Text> AddressToOpen(const Result& result, const SourceTraits& traits);

}  // namespace quenlit
