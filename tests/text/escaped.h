#pragma once
// Test failure messages: bytes outside printable ASCII shown as \xNN.

#include <cstdio>
#include <string>
#include <string_view>

namespace quenlit::testing {

inline std::string Escaped(std::string_view bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
      out += static_cast<char>(c);
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      out += buffer;
    }
  }
  return out + "\"";
}

}  // namespace quenlit::testing
