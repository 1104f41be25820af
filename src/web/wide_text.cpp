#include "web/wide_text.h"

#include "text/encoding.h"

namespace quenlit {

Bytes Cp936ToWide(std::string_view text, bool dropTerminator) {
  if (text.empty()) return {};
  Bytes wide = TextToWide(text, kCodePage936);
  if (dropTerminator && wide.size() >= 2) wide.resize(wide.size() - 2);
  return wide;
}

Text WideToCp936(std::string_view wide) {
  return WideToText(wide, kCodePage936);
}

}  // namespace quenlit
