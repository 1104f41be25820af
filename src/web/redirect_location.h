#pragma once
// Where a redirect response sends the client, read as HTTP says: the
// Location line's name in any letter case, white space around its value
// optional, and a relative reference joined to the address it answered as
// RFC 3986 joins them. Pure and thread-safe.

#include <optional>
#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

// The trimmed value of the first Location line of the raw header block
// `headerBlock`; empty when there is none or it is empty.
Text LocationValue(std::string_view headerBlock);

// `reference` resolved against the absolute address `base`: dot segments
// removed, a fragment-only reference keeping base's path and query, spaces
// and bytes outside ASCII percent-encoded. nullopt when `base` is no absolute
// address or the two do not make one.
std::optional<Text> ResolveReference(std::string_view base, std::string_view reference);

}  // namespace quenlit
