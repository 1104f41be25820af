#include "query/query_cookies.h"

#include <algorithm>

#include "web/cookie_text.h"
#include "web/header_lines.h"
#include "web/header_text.h"

namespace quenlit {

void QueryCookies::Take(std::string_view address, std::string_view headerBlock) {
  Jar* jar = nullptr;
  // One line at a time, so that of two with the same name in one block the later wins.
  for (std::size_t at = 0; at < headerBlock.size();) {
    const std::size_t end = std::min(headerBlock.find("\r\n", at), headerBlock.size());
    const std::string_view line = headerBlock.substr(at, end - at);
    at = end + 2;
    if (!SameHeaderName(HeaderLineName(line), "Set-Cookie")) continue;
    std::string_view value = line.substr(line.find(':') + 1);
    value = value.substr(0, value.find(';'));
    if (!jar) jar = &byHost_[UrlHost(address, /*keepPort=*/true)];
    Put(*jar, value);
  }
  if (jar && jar->empty()) byHost_.erase(UrlHost(address, /*keepPort=*/true));
}

void QueryCookies::Put(Jar& jar, std::string_view entry) {
  Text cookie = RemoveSpaces(entry);
  if (cookie.empty()) return;
  Text name = CookieName(cookie);
  const auto same = std::ranges::find(jar, name, &Cookie::name);
  const bool known = same != jar.end();
  if (known) jar.erase(same);
  if (cookie.ends_with("=deleted")) return;
  if (cookie.size() > kMaxCookieBytes || (!known && jar.size() >= kMaxCookiesPerHost)) {
    ++dropped_;
    return;
  }
  // The jar is capped, so putting the latest first stays cheap.
  jar.insert(jar.begin(), {std::move(name), std::move(cookie)});
}

Text QueryCookies::HeaderLine(std::string_view address) const {
  const auto it = byHost_.find(UrlHost(address, /*keepPort=*/true));
  if (it == byHost_.end() || it->second.empty()) return {};
  Text line = "Cookie: ";
  for (const Cookie& cookie : it->second) {
    if (&cookie != &it->second.front()) line += "; ";
    line += cookie.entry;
  }
  return line;
}

}  // namespace quenlit
