#pragma once

#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

// Standard Base64 of `bytes` (RFC 4648 section 4): "=" padding, no line
// breaks; empty input gives empty text.
Text Base64Encode(std::string_view bytes);

}  // namespace quenlit
