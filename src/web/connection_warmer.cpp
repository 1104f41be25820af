#include "web/connection_warmer.h"

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "web/curl_handles.h"
#include "web/proxy_choice.h"
#include "web/wire_address.h"

namespace quenlit {
namespace {

// A connection slower than this would not be ready before the user's request anyway.
constexpr long kWarmConnectTimeoutMs = 15000;

}  // namespace

ConnectionWarmer::~ConnectionWarmer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  DropWarmSockets();
}

void ConnectionWarmer::Warm(const Text& address, CookieStore cookies) {
  const std::optional<WebAddress> parsed = ParseWebAddress(address);
  if (!parsed || !ChooseProxy(parsed->url).proxy.empty()) return;
  Job job{HostPortOf(parsed->url), SharedPoolFor(cookies)};
  if (job.target.port <= 0 || !job.share || HasOpenConnection(job.share, job.target)) return;
  {
    std::lock_guard lock(mutex_);
    if (stop_ || std::find(queue_.begin(), queue_.end(), job) != queue_.end()) return;
    queue_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  changed_.notify_all();
}

void ConnectionWarmer::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return stop_ || (queue_.empty() && !busy_); });
}

void ConnectionWarmer::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    const Job job = queue_.front();
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    // Two warmings for one place may have been queued before the first ended.
    if (!HasOpenConnection(job.share, job.target)) Open(job);
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

// libcurl connects, so that its DNS cache keeps the answer and the address is
// the one a transfer tries first; plain "http" makes it stop before TLS. The
// connection itself is libcurl's and closes when the handle leaves the multi
// handle: a duplicate of its socket keeps it open for the pool.
void ConnectionWarmer::Open(const Job& job) {
  const CurlEasy easy = NewEasyHandle();
  const CurlMulti multi(curl_multi_init());
  if (!easy || !multi) return;
  const std::string url = "http://" + job.target.host + ":" + std::to_string(job.target.port) + "/";
  CURL* h = easy.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_SHARE, job.share);
  curl_easy_setopt(h, CURLOPT_CONNECT_ONLY, 1L);
  curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROXY, "");
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http");
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, kWarmConnectTimeoutMs);
  if (curl_multi_add_handle(multi.get(), h) != CURLM_OK) return;
  int running = 1;
  while (running > 0 && !stop_ && curl_multi_perform(multi.get(), &running) == CURLM_OK) {
    if (running > 0) curl_multi_poll(multi.get(), nullptr, 0, 50, nullptr);
  }
  int queued = 0;
  const CURLMsg* message = curl_multi_info_read(multi.get(), &queued);
  curl_socket_t socket = CURL_SOCKET_BAD;
  if (running == 0 && message && message->msg == CURLMSG_DONE && message->data.result == CURLE_OK &&
      curl_easy_getinfo(h, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK &&
      socket != CURL_SOCKET_BAD) {
    KeepWarmSocket(job.target, fcntl(socket, F_DUPFD_CLOEXEC, 0));
  }
  curl_multi_remove_handle(multi.get(), h);
}

}  // namespace quenlit
