#include "platform/web_address.h"

#include <array>

namespace quenlit {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsWebAddress(std::string_view address) {
  static constexpr std::array<std::string_view, 2> kSchemes = {"http://", "https://"};
  bool schemeOk = false;
  for (std::string_view scheme : kSchemes) {
    if (StartsWithNoCase(address, scheme) && address.size() > scheme.size()) schemeOk = true;
  }
  if (!schemeOk) return false;
  for (char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return false;
  }
  return true;
}

}  // namespace quenlit
