#pragma once
// How many terminal columns text takes: East Asian wide and full-width
// characters two, combining marks and zero-width characters none, the rest one.

#include <cstddef>
#include <string_view>

namespace quenlit {

// Columns of one character; control characters count 0 (callers replace them
// before printing).
int CharWidth(char32_t code);

// Columns of UTF-8 text; an invalid sequence counts as the one-column U+FFFD.
int DisplayWidth(std::string_view utf8);

// The longest prefix of `utf8`, ending on a character boundary, that takes at
// most `columns` columns; zero-width characters that follow it stay with it.
// Returns its length in bytes and stores its width in `*width` when given.
std::size_t PrefixFitting(std::string_view utf8, int columns, int* width = nullptr);

}  // namespace quenlit
