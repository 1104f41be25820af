#pragma once
// Request header lines as libcurl takes them.

#include <string>
#include <string_view>
#include <vector>

#include "web/curl_handles.h"

namespace quenlit {

// The trimmed name of a "Name: value" line; empty when it has no ":".
std::string_view HeaderLineName(std::string_view line);

// Whether two header names are the same (ASCII letter case ignored).
bool SameHeaderName(std::string_view a, std::string_view b);

// Whether some line of `lines` is named `name`.
bool HasHeaderLine(const std::vector<std::string>& lines, std::string_view name);

// Appends `lines` to `list` so that libcurl sends them as they are, in order:
// a line with an empty value still goes out, and lines without a name or with
// a line break or zero byte inside are left out, and libcurl's own Accept and
// Expect lines are switched off unless `lines` has them. False when out of
// memory.
bool BuildHeaderList(const std::vector<std::string>& lines, CurlSlist& list);

}  // namespace quenlit
