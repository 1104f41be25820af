#pragma once
// Byte searches for ASCII markup in raw bodies of any encoding. Unlike Find,
// they do not step over two-byte characters, so they also suit UTF-8; in code
// page 936 text a match may start on a trail byte unless the needle starts
// with a byte no trail byte can be ("<", quotes, spaces, ";", ":" ...).

#include <cstddef>
#include <string_view>

namespace quenlit {

// Offset of the first `needle` in `haystack` at or after `from`, ASCII
// letters compared without case; npos when absent. An empty needle is found
// at `from` when from <= size.
std::size_t FindNoCase(std::string_view haystack, std::string_view needle, std::size_t from = 0);

// Whether `a` and `b` are equal with ASCII letters compared without case.
bool EqualsNoCase(std::string_view a, std::string_view b);

// Space, tab, CR, LF, FF or VT.
inline constexpr bool IsAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// `text` without the ASCII white space (space, tab, CR, LF, FF, VT) at its ends.
std::string_view TrimAsciiSpace(std::string_view text);

}  // namespace quenlit
