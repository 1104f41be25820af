#include "cli/utf8_reader.h"

namespace quenlit {

Utf8Char ReadUtf8Char(std::string_view text) {
  Utf8Char c;
  c.size = DecodeUtf8(reinterpret_cast<const unsigned char*>(text.data()), text.size(), c.code);
  // The decoder gives U+FFFD for what is invalid; only its own three bytes
  // stand for it validly.
  c.valid = c.code != kReplacementChar || text.substr(0, c.size) == "\xEF\xBF\xBD";
  return c;
}

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const Utf8Char c = ReadUtf8Char(text);
    if (!c.valid) return false;
    text.remove_prefix(c.size);
  }
  return true;
}

}  // namespace quenlit
