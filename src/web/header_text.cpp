#include "web/header_text.h"

#include <algorithm>
#include <climits>

namespace quenlit {
namespace {

constexpr bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

Text TextBetween(std::string_view text, std::string_view left, std::string_view right) {
  const long at = Find(text, left);
  if (at == -1) return {};
  const long begin = at + static_cast<long>(left.size());
  const long end = Find(text, right, begin);
  if (end == -1) return {};
  return Text(text.substr(begin - 1, end - begin));
}

Text HeaderName(std::string_view line) {
  const long colon = Find(line, ":");
  return colon == -1 ? Text() : Trim(line.substr(0, colon - 1));
}

Text HeaderValue(std::string_view line) {
  const long colon = Find(line, ":");
  return colon == -1 ? Text() : Trim(line.substr(colon));
}

Text UrlHost(std::string_view address, bool keepPort) {
  Text lower = AsciiLower(address);
  if (lower.empty() || lower.back() != '/') lower += '/';
  std::string_view scheme = "https://";
  if (!StartsWith(lower, scheme)) {
    scheme = "http://";
    if (Find(lower, scheme) == -1) lower.insert(0, scheme);
  }
  Text host = TextBetween(lower, scheme, "/");
  host.resize(std::min(host.size(), host.find_first_of("?#")));
  if (!keepPort) {
    const long colon = Find(host, ":");
    if (colon != -1) host.resize(colon - 1);
  }
  return host;
}

int UrlPort(std::string_view address) {
  const Text host = UrlHost(address, true);
  const std::size_t colon = host.rfind(':');
  if (colon == Text::npos) return StartsWith(AsciiLower(address), "https") ? 443 : 80;
  long value = 0;
  for (std::size_t i = colon + 1; i < host.size() && host[i] >= '0' && host[i] <= '9'; ++i) {
    value = value * 10 + (host[i] - '0');
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

Text UrlPath(std::string_view address) {
  // The host starts after "://" when a scheme comes before any path.
  const std::size_t scheme = address.find("://");
  const std::size_t host =
      scheme != std::string_view::npos && scheme < address.find_first_of("/?#") ? scheme + 3 : 0;
  const std::size_t path = address.find_first_of("/?#", host);
  if (path == std::string_view::npos) return "/";
  return (address[path] == '/' ? Text() : Text("/")) + Text(address.substr(path));
}

void AddDefaultHeader(Text& block, std::string_view marker, std::string_view line) {
  if (Find(block, marker) != -1) return;
  block.append("\r\n").append(line);
}

void AddPageRequestDefaults(Text& block, std::string_view address) {
  if (block.empty()) {
    block = "Accept: */*";
  } else {
    AddDefaultHeader(block, "Accept:", "Accept: */*");
  }
  AddDefaultHeader(block, "Referer:", "Referer: " + Text(address));
  AddDefaultHeader(block, "Accept-Language:", "Accept-Language: zh-cn");
}

Text NormalizeSetCookie(std::string_view block) {
  return ReplaceAll(block, "Set-Cookie", "Set-Cookie", true);
}

}  // namespace quenlit
