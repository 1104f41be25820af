#pragma once
// A TCP relay on 127.0.0.1 that makes a loopback server look far away: each
// new connection waits one round trip (the TCP handshake) before it reaches the
// server, and every chunk, either way, arrives half a round trip after it was
// sent. Chunks are timed as they are read, so a long transfer is not slowed by
// the delay more than once, as on a real path with an open window. TLS passes
// through untouched: the server's own handshake pays the round trips it would.
//
// Each connection is relayed on threads of its own; Stop() (or the destructor)
// ends them all.

#include <chrono>
#include <mutex>
#include <vector>

#include "support/tcp_listener.h"

namespace quenlit {

class DelayingProxy {
 public:
  // Relays to 127.0.0.1:`serverPort` with round trip `rtt`. Throws
  // std::runtime_error when it cannot listen.
  DelayingProxy(int serverPort, std::chrono::milliseconds rtt);

  int port() const { return listener_.port(); }
  // Connections accepted so far.
  int connections() const { return listener_.accepted(); }
  // Connections accepted in [`from`, `to`] (steady clock, which is
  // CLOCK_MONOTONIC and so comparable with a child process's readings).
  int ConnectionsBetween(std::chrono::steady_clock::time_point from,
                         std::chrono::steady_clock::time_point to) const;

 private:
  void Relay(int client);

  int serverPort_;
  std::chrono::milliseconds rtt_;
  mutable std::mutex mutex_;
  std::vector<std::chrono::steady_clock::time_point> acceptedAt_;
  // Last: its handlers use the members above until it has stopped.
  test::TcpListener listener_;
};

}  // namespace quenlit
