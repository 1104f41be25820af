#pragma once
// Byte searches for ASCII markup in raw bodies of any encoding. Unlike Find,
// they do not step over two-byte characters, so they also suit UTF-8; they
// are only safe for needles that start with a byte no code page 936 trail
// byte can be ("<", quotes, spaces, ";", ":" ...) or on UTF-8.

#include <cstddef>
#include <string_view>

namespace quenlit {

// Offset of the first `needle` in `haystack` at or after `from`, ASCII
// letters compared without case; npos when absent. An empty needle is found
// at `from` when from <= size.
std::size_t FindNoCase(std::string_view haystack, std::string_view needle, std::size_t from = 0);

// Whether `a` and `b` are equal with ASCII letters compared without case.
bool EqualsNoCase(std::string_view a, std::string_view b);

// `text` without the ASCII white space (space, tab, CR, LF, FF, VT) at its ends.
std::string_view TrimAsciiSpace(std::string_view text);

}  // namespace quenlit
