#pragma once
// A plain-TCP HTTP server for tests that need the exact bytes: it records every
// request as it came on the wire (header order and letter case kept) and lets
// the test answer with any bytes at all, including broken answers (garbage
// headers, resets, stalls, endless bodies). Listens on 127.0.0.1, a free port.
//
//   RawServer server([](RawConnection& c) {
//     while (auto request = c.ReadRequest())
//       c.Write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhi");
//   });
//   Fetch(server.url("/x"));  server.requests()[0].lines ...

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/raw_request.h"
#include "support/tcp_listener.h"

namespace quenlit::test {

class RawServer;

// One accepted connection, handed to the server's handler on its own thread.
class RawConnection {
 public:
  RawConnection(RawServer& server, int fd) : server_(server), fd_(fd) {}

  // Reads the next request (head and Content-Length body) and records it;
  // nullopt when the client closed or the server stops.
  std::optional<RawRequest> ReadRequest();
  // Writes all bytes; false once the client is gone or the server stops.
  bool Write(std::string_view bytes);
  // Waits until the client closes the connection or the server stops, without answering.
  void Stall();
  // Makes the connection end with a TCP reset instead of an orderly close
  // when the handler returns.
  void Reset();
  int fd() const { return fd_; }

 private:
  RawServer& server_;
  int fd_;
  RequestStreamParser parser_;
  std::vector<RawRequest> ready_;
};

class RawServer {
 public:
  using Handler = std::function<void(RawConnection&)>;

  // Starts listening at once; `handler` runs once per accepted connection.
  explicit RawServer(Handler handler);
  ~RawServer();  // closes every connection and joins all threads

  int port() const { return listener_.port(); }
  std::string base_url() const;                  // "http://127.0.0.1:PORT"
  std::string url(std::string_view path) const;  // base_url() + path
  int connection_count() const { return listener_.accepted(); }
  std::vector<RawRequest> requests() const;  // every request read, in order

  // A handler that answers every request on a connection with `response`.
  static Handler Replying(std::string response);

  // An answer with the given status line tail, extra header lines (each
  // ending in "\r\n") and body, with a matching Content-Length.
  static std::string Response(std::string_view status, std::string_view headers,
                              std::string_view body);

 private:
  friend class RawConnection;
  void Record(const RawRequest& request);

  Handler handler_;
  mutable std::mutex mutex_;
  std::vector<RawRequest> requests_;
  TcpListener listener_;  // last: its threads use the members above
};

}  // namespace quenlit::test
