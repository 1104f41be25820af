#include "text/utf8_reader.h"

namespace quenlit {

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const Utf8Char c = ReadUtf8Char(text);
    if (!c.valid) return false;
    text.remove_prefix(c.size);
  }
  return true;
}

}  // namespace quenlit
