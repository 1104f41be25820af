#pragma once
// The address the address stage stores for one match.

#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

// `found` itself when it contains "http" anywhere (letters compared exactly);
// otherwise `prefix` + `found`, with a "/" between them when `prefix` names a
// scheme and host but no path and `found` does not start with "/", so that
// the host stays the prefix's ("@evil.example/x" or ".evil.example/" cannot
// become part of the host).
Text ResultAddress(std::string_view prefix, std::string_view found);

}  // namespace quenlit
