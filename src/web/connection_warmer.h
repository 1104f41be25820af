#pragma once
// Connections opened ahead of a user's first request: in the background, an
// address's host name is looked up into the DNS cache that later transfers
// read, and a TCP connection is opened to it, which the first direct transfer
// there takes (see WarmHandover). Nothing is sent on it. Any thread; the
// warming runs on one thread of this object's own.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "text/gbk_text.h"
#include "web/transfer.h"
#include "web/warm_sockets.h"

namespace quenlit {

class ConnectionWarmer {
 public:
  ConnectionWarmer() = default;  // starts no thread
  // Ends a warming under way at once, waits for the thread, and closes every
  // warm socket no transfer took.
  ~ConnectionWarmer();
  ConnectionWarmer(const ConnectionWarmer&) = delete;
  ConnectionWarmer& operator=(const ConnectionWarmer&) = delete;

  // Queues the warming of `address` (an absolute http or https address, code
  // page 936) for transfers made with `cookies`, and returns at once. Does
  // nothing for an unusable address, when a proxy applies to it (the proxy's
  // connection is not warmed), or while HasOpenConnection says a connection
  // there may still be open. A warming that fails leaves nothing behind.
  void Warm(const Text& address, CookieStore cookies);

  // Blocks until every warming queued so far has ended.
  void Wait();

 private:
  struct Job {
    HostPort target;
    CURLSH* share;
    bool operator==(const Job&) const = default;
  };
  void Run();
  void Open(const Job& job);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
  bool busy_ = false;              // a job has left the queue and is not over yet
  std::atomic<bool> stop_{false};  // set under mutex_, read by a warming under way
  std::thread thread_;             // started by the first Warm
};

}  // namespace quenlit
