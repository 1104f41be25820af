#include "web/warm_sockets.h"

#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "text/gbk_text.h"
#include "web/curl_handles.h"

namespace quenlit {
namespace {

using Clock = std::chrono::steady_clock;

bool SameEndpoint(const sockaddr_storage& kept, const sockaddr* address, socklen_t length) {
  if (kept.ss_family != address->sa_family) return false;
  if (kept.ss_family == AF_INET && length >= static_cast<socklen_t>(sizeof(sockaddr_in))) {
    const auto& a = reinterpret_cast<const sockaddr_in&>(kept);
    const auto& b = *reinterpret_cast<const sockaddr_in*>(address);
    return a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
  }
  if (kept.ss_family == AF_INET6 && length >= static_cast<socklen_t>(sizeof(sockaddr_in6))) {
    const auto& a = reinterpret_cast<const sockaddr_in6&>(kept);
    const auto& b = *reinterpret_cast<const sockaddr_in6*>(address);
    return a.sin6_port == b.sin6_port && a.sin6_scope_id == b.sin6_scope_id &&
           std::memcmp(&a.sin6_addr, &b.sin6_addr, sizeof a.sin6_addr) == 0;
  }
  return false;
}

// A server says nothing before the request: anything to read (its close
// included) or an error means the connection is gone.
bool StillOpen(int fd) {
  pollfd entry{fd, POLLIN | POLLRDHUP, 0};
  return poll(&entry, 1, 0) == 0;
}

class Pool {
 public:
  ~Pool() { Drop(); }

  void Keep(HostPort target, int fd) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) {
      close(fd);
      return;
    }
    std::lock_guard lock(mutex_);
    sockets_.push_back({std::move(target), peer, fd, Clock::now()});
  }

  // The warm socket to `target` at `address`, now the caller's; -1 when none.
  int Take(const HostPort& target, const sockaddr* address, socklen_t length) {
    std::lock_guard lock(mutex_);
    PruneLocked();
    const auto found = std::find_if(sockets_.begin(), sockets_.end(), [&](const Warm& s) {
      return s.target == target && SameEndpoint(s.peer, address, length);
    });
    if (found == sockets_.end()) return -1;
    const int fd = found->fd;
    sockets_.erase(found);
    return fd;
  }

  void NoteUse(CURLSH* share, HostPort target) {
    std::lock_guard lock(mutex_);
    for (Use& use : used_) {
      if (use.share == share && use.target == target) {
        use.at = Clock::now();
        return;
      }
    }
    used_.push_back({share, std::move(target), Clock::now()});
  }

  bool HasOpen(CURLSH* share, const HostPort& target) {
    std::lock_guard lock(mutex_);
    PruneLocked();
    return std::any_of(sockets_.begin(), sockets_.end(),
                       [&](const Warm& s) { return s.target == target; }) ||
           std::any_of(used_.begin(), used_.end(),
                       [&](const Use& u) { return u.share == share && u.target == target; });
  }

  void Drop() {
    std::lock_guard lock(mutex_);
    for (const Warm& s : sockets_) close(s.fd);
    sockets_.clear();
  }

 private:
  struct Warm {
    HostPort target;
    sockaddr_storage peer;
    int fd;
    Clock::time_point kept;
  };
  struct Use {
    CURLSH* share;
    HostPort target;
    Clock::time_point at;
  };

  void PruneLocked() {
    const Clock::time_point oldest = Clock::now() - kWarmIdleLimit;
    std::erase_if(sockets_, [&](const Warm& s) {
      if (s.kept >= oldest && StillOpen(s.fd)) return false;
      close(s.fd);
      return true;
    });
    std::erase_if(used_, [&](const Use& u) { return u.at < oldest; });
  }

  std::mutex mutex_;
  std::vector<Warm> sockets_;
  std::vector<Use> used_;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

HostPort EffectiveHostPort(CURL* easy) {
  const char* url = nullptr;
  curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url);
  return HostPortOf(url ? url : "");
}

}  // namespace

HostPort HostPortOf(const std::string& url) {
  const CurlUrl parsed(curl_url());
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
  const std::string host = UrlPart(parsed.get(), CURLUPART_HOST);
  const std::string port = UrlPart(parsed.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (host.empty() || port.empty()) return {};
  return {AsciiLower(host), std::atol(port.c_str())};
}

void KeepWarmSocket(HostPort target, int fd) {
  if (fd >= 0) ThePool().Keep(std::move(target), fd);
}

bool HasOpenConnection(CURLSH* share, const HostPort& target) {
  return ThePool().HasOpen(share, target);
}

void DropWarmSockets() {
  ThePool().Drop();
}

WarmHandover::WarmHandover(CURL* easy, CURLSH* share, bool take)
    : easy_(easy), share_(share), take_(take) {
  curl_easy_setopt(easy_, CURLOPT_OPENSOCKETFUNCTION, take_ ? &WarmHandover::Open : nullptr);
  curl_easy_setopt(easy_, CURLOPT_OPENSOCKETDATA, take_ ? this : nullptr);
  curl_easy_setopt(easy_, CURLOPT_SOCKOPTFUNCTION, take_ ? &WarmHandover::Configure : nullptr);
  curl_easy_setopt(easy_, CURLOPT_SOCKOPTDATA, take_ ? this : nullptr);
}

WarmHandover::~WarmHandover() {
  curl_easy_setopt(easy_, CURLOPT_OPENSOCKETFUNCTION, nullptr);
  curl_easy_setopt(easy_, CURLOPT_OPENSOCKETDATA, nullptr);
  curl_easy_setopt(easy_, CURLOPT_SOCKOPTFUNCTION, nullptr);
  curl_easy_setopt(easy_, CURLOPT_SOCKOPTDATA, nullptr);
}

void WarmHandover::Finished(bool ok) {
  if (take_ && ok) ThePool().NoteUse(share_, EffectiveHostPort(easy_));
}

curl_socket_t WarmHandover::Open(void* self, curlsocktype purpose, curl_sockaddr* address) {
  auto& h = *static_cast<WarmHandover*>(self);
  if (!h.tookWarm_ && purpose == CURLSOCKTYPE_IPCXN && address->socktype == SOCK_STREAM) {
    const int fd = ThePool().Take(EffectiveHostPort(h.easy_), &address->addr, address->addrlen);
    if (fd >= 0) {
      h.tookWarm_ = true;
      h.handing_ = fd;
      return fd;
    }
  }
  // What libcurl does without this callback.
  return socket(address->family, address->socktype, address->protocol);
}

int WarmHandover::Configure(void* self, curl_socket_t fd, curlsocktype) {
  auto& h = *static_cast<WarmHandover*>(self);
  // libcurl configures each socket right after opening it, so a later socket
  // that reuses the number is never taken for the warm one.
  const bool warm = fd == h.handing_;
  h.handing_ = CURL_SOCKET_BAD;
  return warm ? CURL_SOCKOPT_ALREADY_CONNECTED : CURL_SOCKOPT_OK;
}

}  // namespace quenlit
