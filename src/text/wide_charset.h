#pragma once
// Pages in UTF-16 or UTF-32, whose bodies hold zero bytes as part of their
// characters: told apart before anything cuts a body at its first zero byte.
// Pure and thread-safe.

#include <string_view>

#include "text/declared_charset.h"

namespace quenlit {

// The charset of a page in UTF-16 or UTF-32: its byte order mark's when it
// starts with one (as browsers, the mark wins), else the response header's
// when it names one of them ("utf-16" without an order read as little-endian,
// as browsers read it). kNone for any other page; a <meta> naming UTF-16 is
// not taken, as browsers do not take it.
DeclaredCharset WidePageCharset(std::string_view headerBlock, std::string_view body);

}  // namespace quenlit
