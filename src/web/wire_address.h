#pragma once
// Addresses as they travel on the wire.

#include <optional>
#include <string>
#include <string_view>

namespace quenlit {

// `address` with every byte that cannot stand in a URL percent-encoded (upper-
// case hex): space and control bytes as themselves, characters of code page
// 936 (bytes 0x80 and above) as the bytes of their UTF-8 form. Everything
// else, "%", "&", "=", "?" and "#" included, stays as it is.
std::string WireAddress(std::string_view address);

struct WebAddress {
  std::string url;   // normalised wire form, as libcurl requests it
  std::string host;  // as the URL names it, lower-cased
};

// The wire form of an absolute address with scheme "http" or "https" (any
// letter case), a host and a valid port; nullopt for anything else.
std::optional<WebAddress> ParseWebAddress(std::string_view address);

}  // namespace quenlit
