#include "platform/web_address.h"

#include <array>

#include "text/gbk_text.h"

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

// The length of the "http://" or "https://" that starts `address` when
// something follows it; 0 otherwise.
std::size_t WebSchemeLength(std::string_view address) {
  static constexpr std::array<std::string_view, 2> kSchemes = {"http://", "https://"};
  for (std::string_view scheme : kSchemes) {
    if (StartsWithNoCase(address, scheme) && address.size() > scheme.size()) return scheme.size();
  }
  return 0;
}

bool IsUnsafeInAddress(unsigned char c) {
  static constexpr std::string_view kUnsafe = "\"<>\\^`{|}";
  return c <= 0x20 || c == 0x7F || kUnsafe.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> BrowserAddress(std::string_view address) {
  const std::size_t scheme = WebSchemeLength(address);
  if (scheme == 0) return std::nullopt;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out(address.substr(0, scheme));
  out.reserve(address.size());
  bool inAuthority = true;
  for (std::size_t i = scheme; i < address.size(); ++i) {
    const auto byte = static_cast<unsigned char>(address[i]);
    // A two-byte character goes whole: its second byte may look like "@",
    // a backslash or "|" and is neither.
    if (IsLeadByte(byte) && i + 1 < address.size()) {
      out += address.substr(i++, 2);
      continue;
    }
    if (byte == '/' || byte == '?' || byte == '#') inAuthority = false;
    // No host is written with these: the address names no site.
    if (inAuthority && (byte == '@' || IsUnsafeInAddress(byte))) return std::nullopt;
    if (!IsUnsafeInAddress(byte)) {
      out += static_cast<char>(byte);
      continue;
    }
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
  }
  return out;
}

bool IsWebAddress(std::string_view address) {
  if (WebSchemeLength(address) == 0) return false;
  for (char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return false;
  }
  return true;
}

}  // namespace quenlit
