#pragma once
// An HTTP forward proxy on 127.0.0.1 for tests: it tunnels CONNECT requests
// (HTTPS through a proxy) and forwards absolute-form requests
// ("GET http://127.0.0.1:PORT/x HTTP/1.1", one per connection), to loopback
// targets only. It records every request that clients sent to it, so a test
// can check the CONNECT line and the Proxy-Authorization header.
//
//   ForwardProxy proxy;
//   SetProxyOverride(proxy.address());
//   InetFetch(server.url("/x"));

#include <mutex>
#include <string>
#include <vector>

#include "support/raw_request.h"
#include "support/tcp_listener.h"

namespace quenlit::test {

class ForwardProxy {
 public:
  // With `requiredAuthorization` set, requests whose Proxy-Authorization
  // differs from it get "407 Proxy Authentication Required".
  explicit ForwardProxy(std::string requiredAuthorization = {});
  ~ForwardProxy();

  std::string address() const;  // "127.0.0.1:PORT"
  std::vector<RawRequest> requests() const;

 private:
  void Serve(int client);
  void Forward(int client, const RawRequest& request, const std::string& rest);

  std::string requiredAuthorization_;
  mutable std::mutex mutex_;
  std::vector<RawRequest> requests_;
  TcpListener listener_;  // last: its threads use the members above
};

}  // namespace quenlit::test
