#pragma once
// Code page 936 text to and from UTF-16LE bytes, as the suggestion fetch's
// platform conversions give them.

#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

// UTF-16LE bytes of `text` (up to its first zero byte) ending with a zero
// unit, which `dropTerminator` leaves off. The empty text gives empty bytes.
Bytes Cp936ToWide(std::string_view text, bool dropTerminator = false);

// Code page 936 text of UTF-16LE bytes, ending at the first zero unit.
Text WideToCp936(std::string_view wide);

}  // namespace quenlit
