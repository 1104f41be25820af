#pragma once
// Which proxy a transfer goes through.

#include <string>
#include <string_view>

namespace quenlit {

struct ProxyChoice {
  std::string proxy;    // the proxy's URL; empty: direct
  std::string noProxy;  // hosts that bypass it, as libcurl reads a no_proxy list
};

// The proxy of a transfer to the wire address `url`: the process-wide
// ProxyOverride when set ("host:port" or a URL; "" for direct), else the
// environment's: for https `https_proxy`, for http `http_proxy`,
// either falling back to `all_proxy` (each in lower case first, then upper;
// `HTTP_PROXY` not inside a CGI request, where a client sets it), with
// `no_proxy` (either case) listing the hosts that bypass it.
ProxyChoice ChooseProxy(std::string_view url);

}  // namespace quenlit
