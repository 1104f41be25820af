#pragma once
// Warm sockets: TCP connections opened ahead of a transfer (ConnectionWarmer
// opens them) and handed to the first direct transfer that would open a new
// connection to the same host name and address, so that the name lookup and
// the TCP handshake are done before it starts. TLS still runs on the
// transfer's path: libcurl keeps no handshake it did not make itself for a
// later transfer. Process-wide, safe from any thread.

#include <curl/curl.h>

#include <chrono>
#include <string>

namespace quenlit {

// How long a warm socket, or a connection a transfer left in libcurl's pool,
// is taken to stay open while unused: libcurl's own limit for an idle connection.
inline constexpr std::chrono::seconds kWarmIdleLimit{118};

// A URL's host (lower-cased, an IPv6 address in brackets) and port (the
// scheme's default when it names none).
struct HostPort {
  std::string host;
  long port = 0;
  bool operator==(const HostPort&) const = default;
};

// Host and port of an absolute http or https URL; a port of 0 when unusable.
HostPort HostPortOf(const std::string& url);

// Keeps `fd`, a connected TCP socket to `target` (owned from now on), for a
// transfer to take. A negative `fd` is ignored.
void KeepWarmSocket(HostPort target, int fd);

// Whether a transfer through `share` to `target` may find a connection open:
// a warm socket kept (and not taken) less than kWarmIdleLimit ago, or a direct
// transfer through `share` that ended well less than that ago. Closes the warm
// sockets that have been idle for longer, or that the peer has closed.
bool HasOpenConnection(CURLSH* share, const HostPort& target);

// Closes every warm socket no transfer took.
void DropWarmSockets();

// The hand-over for one transfer on `easy`: while it lives, each new
// connection the transfer opens to a host name and address that a warm socket
// is connected to takes that socket instead of connecting (one socket per
// transfer: a connection that stays in libcurl's pool serves the next one).
// Not copyable; `easy` must outlive it, and its callbacks are cleared at the end.
class WarmHandover {
 public:
  // `take` false makes every connection afresh (and notes nothing).
  WarmHandover(CURL* easy, CURLSH* share, bool take);
  ~WarmHandover();
  WarmHandover(const WarmHandover&) = delete;
  WarmHandover& operator=(const WarmHandover&) = delete;

  // Whether the transfer took a warm socket.
  bool tookWarm() const { return tookWarm_; }
  // The transfer is over; `ok` when it ended well, so that its last
  // connection stays in libcurl's pool for a while. Call before the handle's URL changes.
  void Finished(bool ok);

 private:
  static curl_socket_t Open(void* self, curlsocktype purpose, curl_sockaddr* address);
  static int Configure(void* self, curl_socket_t fd, curlsocktype purpose);

  CURL* easy_;
  CURLSH* share_;
  bool take_;
  bool tookWarm_ = false;
  curl_socket_t handing_ = CURL_SOCKET_BAD;  // the warm socket just opened, until configured
};

}  // namespace quenlit
