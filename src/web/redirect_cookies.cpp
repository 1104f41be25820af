#include "web/redirect_cookies.h"

#include <string>

#include "text/gbk_text.h"
#include "web/redirect_location.h"

namespace quenlit {
namespace {

struct Origin {
  std::string scheme, host, port;
  bool operator==(const Origin&) const = default;
};

Origin OriginOf(CURLU* url) {
  return {AsciiLower(UrlPart(url, CURLUPART_SCHEME)), AsciiLower(UrlPart(url, CURLUPART_HOST)),
          UrlPart(url, CURLUPART_PORT, CURLU_DEFAULT_PORT)};
}

}  // namespace

bool RedirectLeavesOrigin(std::string_view first, std::string_view current, std::string_view head) {
  const std::string target = LocationValue(head);
  CurlUrl from(curl_url());
  CurlUrl to(curl_url());
  const std::string base(current), start(first);
  if (!from || !to || curl_url_set(from.get(), CURLUPART_URL, start.c_str(), 0) != CURLUE_OK ||
      curl_url_set(to.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
      curl_url_set(to.get(), CURLUPART_URL, target.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
          CURLUE_OK) {
    return true;
  }
  return !(OriginOf(from.get()) == OriginOf(to.get()));
}

}  // namespace quenlit
