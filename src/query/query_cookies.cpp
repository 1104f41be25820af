#include "query/query_cookies.h"

#include "web/cookie_text.h"
#include "web/header_text.h"

namespace quenlit {

void QueryCookies::Take(std::string_view address, std::string_view headerBlock) {
  const Text received = CollectSetCookies(NormalizeSetCookie(headerBlock));
  if (received.empty()) return;
  Text& jar = byHost_[UrlHost(address, /*keepPort=*/true)];
  // One at a time, so that of two with the same name in one block the later wins.
  for (Text cookie : Split(received, "; ")) MergeCookies(jar, cookie);
  if (jar.empty()) byHost_.erase(UrlHost(address, /*keepPort=*/true));
}

Text QueryCookies::HeaderLine(std::string_view address) const {
  const auto it = byHost_.find(UrlHost(address, /*keepPort=*/true));
  return it == byHost_.end() || it->second.empty() ? Text() : "Cookie: " + it->second;
}

}  // namespace quenlit
