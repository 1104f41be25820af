#include "web/redirect_location.h"

#include <string>

#include "text/ascii_search.h"
#include "web/curl_handles.h"
#include "web/header_lines.h"

namespace quenlit {

Text LocationValue(std::string_view headerBlock) {
  for (std::size_t at = 0; at < headerBlock.size();) {
    const std::size_t end = std::min(headerBlock.find("\r\n", at), headerBlock.size());
    const std::string_view line = headerBlock.substr(at, end - at);
    at = end + 2;
    if (SameHeaderName(HeaderLineName(line), "Location")) {
      return Text(TrimAsciiSpace(line.substr(line.find(':') + 1)));
    }
  }
  return {};
}

std::optional<Text> ResolveReference(std::string_view base, std::string_view reference) {
  // libcurl joins every other form by the RFC, but drops base's last segment
  // and query for a bare fragment.
  if (reference.starts_with('#')) {
    return Text(base.substr(0, base.find('#'))) + Text(reference);
  }
  CurlUrl url(curl_url());
  const std::string from(base), to(reference);
  char* joined = nullptr;
  if (!url || curl_url_set(url.get(), CURLUPART_URL, from.c_str(), CURLU_URLENCODE) != CURLUE_OK ||
      curl_url_set(url.get(), CURLUPART_URL, to.c_str(),
                   CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE) != CURLUE_OK ||
      curl_url_get(url.get(), CURLUPART_URL, &joined, 0) != CURLUE_OK) {
    return std::nullopt;
  }
  return Text(CurlString(joined).get());
}

}  // namespace quenlit
