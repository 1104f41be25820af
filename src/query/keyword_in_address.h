#pragma once
// A keyword as it stands in the query part of a search or suggestion address.

#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

// `keyword` (code page 936) with "#", "&", "+", "%", "=", "?" and space as "%"
// and two upper-case hex digits, so the site reads the whole keyword as one
// parameter value; every other byte stays as it is (the request routines put
// the rest on the wire). None of those bytes is ever the second byte of a
// two-byte character, so characters are never split.
Text KeywordInAddress(std::string_view keyword);

}  // namespace quenlit
