#include "support/forward_proxy.h"

#include <sys/socket.h>

#include <strings.h>

#include <cstdlib>

namespace quenlit::test {
namespace {

// Port of a loopback "host:port" authority; 0 for any other host.
int LoopbackPort(std::string authority) {
  std::size_t colon = authority.rfind(':');
  if (colon == std::string::npos) return 0;
  std::string host = authority.substr(0, colon);
  if (host != "127.0.0.1" && host != "localhost") return 0;
  return std::atoi(authority.c_str() + colon + 1);
}

bool StartsWithNoCase(const std::string& line, std::string_view prefix) {
  return line.size() >= prefix.size() &&
         strncasecmp(line.data(), prefix.data(), prefix.size()) == 0;
}

}  // namespace

ForwardProxy::ForwardProxy(std::string requiredAuthorization)
    : requiredAuthorization_(std::move(requiredAuthorization)),
      listener_([this](int client) { Serve(client); }) {}

ForwardProxy::~ForwardProxy() {
  listener_.Stop();
}

std::string ForwardProxy::address() const {
  return "127.0.0.1:" + std::to_string(listener_.port());
}

std::vector<RawRequest> ForwardProxy::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void ForwardProxy::Serve(int client) {
  RequestStreamParser parser;
  std::vector<RawRequest> heads;
  char buffer[16384];
  while (heads.empty()) {
    ssize_t n = recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    heads = parser.Feed(std::string_view(buffer, static_cast<size_t>(n)));
  }
  const RawRequest& request = heads.front();
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }
  if (!requiredAuthorization_.empty() &&
      request.header("Proxy-Authorization").value_or("") != requiredAuthorization_) {
    WriteAll(client,
             "HTTP/1.1 407 Proxy Authentication Required\r\n"
             "Proxy-Authenticate: Basic realm=\"test\"\r\nContent-Length: 0\r\n\r\n");
    return;
  }
  if (request.method == "CONNECT") {
    int upstream = listener_.Connect(LoopbackPort(request.target));
    if (upstream < 0) {
      WriteAll(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
      return;
    }
    if (WriteAll(client, "HTTP/1.1 200 Connection established\r\n\r\n")) Pump(client, upstream);
    listener_.Close(upstream);
    return;
  }
  Forward(client, request, parser.pending());
}

// Sends `request` on to its origin in origin form, with the proxy's own
// headers removed and "Connection: close", then relays the answer until the
// origin closes.
void ForwardProxy::Forward(int client, const RawRequest& request, const std::string& rest) {
  std::string_view target = request.target;
  constexpr std::string_view kScheme = "http://";
  std::size_t slash = target.find('/', kScheme.size());
  int port = 0;
  if (target.substr(0, kScheme.size()) == kScheme) {
    std::string authority(target.substr(kScheme.size(), slash - kScheme.size()));
    port = LoopbackPort(authority.find(':') == std::string::npos ? authority + ":80" : authority);
  }
  int upstream = port > 0 ? listener_.Connect(port) : -1;
  if (upstream < 0) {
    WriteAll(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
    return;
  }
  std::string head = request.method + " " +
                     std::string(slash == std::string_view::npos ? "/" : target.substr(slash)) +
                     " HTTP/1.1\r\n";
  for (const std::string& line : request.lines) {
    if (StartsWithNoCase(line, "Proxy-") || StartsWithNoCase(line, "Connection:")) continue;
    head += line + "\r\n";
  }
  head += "Connection: close\r\n\r\n";
  if (WriteAll(upstream, head + request.body + rest)) {
    char buffer[16384];
    for (;;) {
      ssize_t n = recv(upstream, buffer, sizeof buffer, 0);
      if (n <= 0 || !WriteAll(client, std::string_view(buffer, static_cast<size_t>(n)))) break;
    }
  }
  listener_.Close(upstream);
}

}  // namespace quenlit::test
