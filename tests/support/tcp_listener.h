#pragma once
// A TCP listener on 127.0.0.1 (a free port) whose accept loop runs on its own
// thread and hands each connection to a handler on a thread of its own.
// Stop() (also run by the destructor) closes the listener, shuts down every
// connection socket still open, so blocked reads and writes return, and joins
// all threads. Handlers must therefore end once their sockets fail.

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>

namespace quenlit::test {

class TcpListener {
 public:
  // `handler` gets the accepted socket; the listener closes it afterwards.
  using Handler = std::function<void(int fd)>;

  // Binds and starts accepting at once; throws std::runtime_error on failure.
  explicit TcpListener(Handler handler);
  ~TcpListener();
  TcpListener(const TcpListener&) = delete;
  TcpListener& operator=(const TcpListener&) = delete;

  void Stop();
  int port() const { return port_; }
  int accepted() const { return accepted_.load(); }
  bool stopping() const { return stopping_.load(); }

  // Opens a TCP connection to 127.0.0.1:`port` that Stop() shuts down like an
  // accepted one; -1 on failure. The caller closes it with Close().
  int Connect(int port);
  void Close(int fd);

 private:
  void AcceptLoop();
  void Track(int fd);

  Handler handler_;
  int listenFd_ = -1;
  int wakeFd_ = -1;
  int port_ = 0;
  std::atomic<int> accepted_{0};
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::set<int> open_;
  std::list<std::thread> connections_;
  std::thread acceptThread_;
};

// A loopback port that nothing listens on (just released by the system), for
// "connection refused" cases.
int UnusedLoopbackPort();

// Writes all of `bytes` to `fd` (no SIGPIPE); false when the peer is gone.
bool WriteAll(int fd, std::string_view bytes);

// Copies bytes both ways between `a` and `b` until either side closes.
// `fromA` (if set) sees every chunk read from `a` before it is passed on.
void Pump(int a, int b, const std::function<void(std::string_view)>& fromA = {});

}  // namespace quenlit::test
