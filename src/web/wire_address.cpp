#include "web/wire_address.h"

#include "text/encoding.h"
#include "text/gbk_text.h"
#include "web/curl_handles.h"

namespace quenlit {
namespace {

void AppendEscaped(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : bytes) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
  }
}

}  // namespace

std::string WireAddress(std::string_view address) {
  std::string out;
  out.reserve(address.size());
  std::size_t i = 0;
  while (i < address.size()) {
    const auto c = static_cast<unsigned char>(address[i]);
    if (c >= 0x80) {
      // A run of code page 936 characters; a lead byte takes its trail byte along.
      std::size_t end = i;
      while (end < address.size() && static_cast<unsigned char>(address[end]) >= 0x80) {
        end += IsLeadByte(static_cast<unsigned char>(address[end])) && end + 1 < address.size() ? 2
                                                                                                : 1;
      }
      AppendEscaped(out, AnsiToUtf8(address.substr(i, end - i)));
      i = end;
    } else {
      if (c <= 0x20 || c == 0x7F) {
        AppendEscaped(out, address.substr(i, 1));
      } else {
        out += static_cast<char>(c);
      }
      ++i;
    }
  }
  return out;
}

std::optional<WebAddress> ParseWebAddress(std::string_view address) {
  CurlGlobalInit();
  CurlUrl url(curl_url());
  const std::string wire = WireAddress(address);
  if (!url || curl_url_set(url.get(), CURLUPART_URL, wire.c_str(), 0) != CURLUE_OK) return {};
  const Text scheme = AsciiLower(UrlPart(url.get(), CURLUPART_SCHEME));
  WebAddress parsed{UrlPart(url.get(), CURLUPART_URL),
                    AsciiLower(UrlPart(url.get(), CURLUPART_HOST))};
  if ((scheme != "http" && scheme != "https") || parsed.host.empty() || parsed.url.empty()) {
    return {};
  }
  return parsed;
}

}  // namespace quenlit
