#include "web/proxy_choice.h"

#include <cstdlib>
#include <initializer_list>
#include <optional>

#include "text/gbk_text.h"
#include "web/web_settings.h"

namespace quenlit {
namespace {

std::string WithScheme(const std::string& proxy) {
  return proxy.empty() || proxy.find("://") != std::string::npos ? proxy : "http://" + proxy;
}

// The first of the variables that is set and not empty.
std::string Environment(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return {};
}

}  // namespace

ProxyChoice ChooseProxy(std::string_view url) {
  if (const std::optional<std::string> override = ProxyOverride()) {
    return {WithScheme(*override), {}};
  }
  const bool https = AsciiLower(url.substr(0, 6)) == "https:";
  std::string proxy = https                           ? Environment({"https_proxy", "HTTPS_PROXY"})
                      : std::getenv("REQUEST_METHOD") ? Environment({"http_proxy"})
                                                      : Environment({"http_proxy", "HTTP_PROXY"});
  if (proxy.empty()) proxy = Environment({"all_proxy", "ALL_PROXY"});
  if (proxy.empty()) return {};
  return {WithScheme(proxy), Environment({"no_proxy", "NO_PROXY"})};
}

}  // namespace quenlit
