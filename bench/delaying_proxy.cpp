#include "bench/delaying_proxy.h"

#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace quenlit {
namespace {

using Clock = std::chrono::steady_clock;

// Copies `from` to `to`, each chunk written `delay` after it was read. An end
// of `from` is passed on as a half close once the chunks before it are out; a
// failed write ends both directions.
void DelayedCopy(int from, int to, Clock::duration delay) {
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<std::pair<Clock::time_point, std::string>> queue;
  bool ended = false;
  std::thread writer([&] {
    std::unique_lock lock(mutex);
    for (;;) {
      ready.wait(lock, [&] { return ended || !queue.empty(); });
      if (queue.empty()) {
        shutdown(to, SHUT_WR);
        return;
      }
      auto [due, bytes] = std::move(queue.front());
      queue.pop_front();
      lock.unlock();
      std::this_thread::sleep_until(due);
      if (!test::WriteAll(to, bytes)) break;
      lock.lock();
    }
    shutdown(to, SHUT_RDWR);
    shutdown(from, SHUT_RDWR);
  });
  char buffer[65536];
  for (;;) {
    const ssize_t n = recv(from, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    const std::lock_guard lock(mutex);
    queue.emplace_back(Clock::now() + delay, std::string(buffer, static_cast<size_t>(n)));
    ready.notify_one();
  }
  {
    const std::lock_guard lock(mutex);
    ended = true;
  }
  ready.notify_one();
  writer.join();
}

}  // namespace

DelayingProxy::DelayingProxy(int serverPort, std::chrono::milliseconds rtt)
    : serverPort_(serverPort), rtt_(rtt), listener_([this](int client) { Relay(client); }) {}

int DelayingProxy::ConnectionsBetween(Clock::time_point from, Clock::time_point to) const {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(acceptedAt_.begin(), acceptedAt_.end(),
                    [&](Clock::time_point at) { return at >= from && at <= to; }));
}

void DelayingProxy::Relay(int client) {
  {
    const std::lock_guard lock(mutex_);
    acceptedAt_.push_back(Clock::now());
  }
  std::this_thread::sleep_for(rtt_);
  if (listener_.stopping()) return;
  const int server = listener_.Connect(serverPort_);
  if (server < 0) return;
  const Clock::duration oneWay = rtt_ / 2;
  std::thread up([&] { DelayedCopy(client, server, oneWay); });
  DelayedCopy(server, client, oneWay);
  up.join();
  listener_.Close(server);
}

}  // namespace quenlit
