#include "web/curl_handles.h"

#include <dirent.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>

namespace quenlit {
namespace {

// One mutex per kind of shared data, as libcurl asks.
class SharedPool {
 public:
  explicit SharedPool(bool withCookies) : share_(curl_share_init()) {
    if (!share_) return;
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &SharedPool::Lock);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &SharedPool::Unlock);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    if (withCookies) curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  }
  CURLSH* get() const { return share_; }

 private:
  static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<SharedPool*>(self)->mutexes_[Index(data)].lock();
  }
  static void Unlock(CURL*, curl_lock_data data, void* self) {
    static_cast<SharedPool*>(self)->mutexes_[Index(data)].unlock();
  }
  static std::size_t Index(curl_lock_data data) {
    return data >= 0 && data < CURL_LOCK_DATA_LAST ? static_cast<std::size_t>(data) : 0;
  }

  CURLSH* share_;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> mutexes_;
};

}  // namespace

void CurlGlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The system takes the library's memory back at exit anyway; its own
    // tidying up then cost half a millisecond of every command line run.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    curl_global_init(CURL_GLOBAL_DEFAULT);
  });
}

bool CurlSlist::Append(const std::string& line) {
  curl_slist* grown = curl_slist_append(list_.get(), line.c_str());
  if (!grown) return false;
  list_.release();
  list_.reset(grown);
  return true;
}

CurlEasy NewEasyHandle() {
  CurlGlobalInit();
  return CurlEasy(curl_easy_init());
}

const char* HashedCaDirectory() {
  static const char* const directory = []() -> const char* {
    constexpr const char* kDirectory = "/etc/ssl/certs";
    // Raw entries, no path objects: this runs before a process's first
    // request and a system directory holds hundreds of names.
    struct CloseDir {
      void operator()(DIR* d) const { closedir(d); }
    };
    const std::unique_ptr<DIR, CloseDir> dir(opendir(kDirectory));
    if (!dir) return nullptr;
    while (const dirent* entry = readdir(dir.get())) {
      // OpenSSL's names: eight hex digits of the subject hash, ".", a number.
      const std::string_view name = entry->d_name;
      if (name.size() >= 10 && name[8] == '.' &&
          std::all_of(name.begin(), name.begin() + 8,
                      [](unsigned char c) { return std::isxdigit(c); }) &&
          std::all_of(name.begin() + 9, name.end(),
                      [](unsigned char c) { return std::isdigit(c); })) {
        return kDirectory;
      }
    }
    return nullptr;
  }();
  return directory;
}

// The pools live to the end of the process (never destroyed, so no transfer
// on another thread can outlive them).
CURLSH* ConnectionPool() {
  CurlGlobalInit();
  static SharedPool* pool = new SharedPool(false);
  return pool->get();
}

CURLSH* ConnectionPoolWithCookieJar() {
  CurlGlobalInit();
  static SharedPool* pool = new SharedPool(true);
  return pool->get();
}

std::string UrlPart(CURLU* url, CURLUPart part, unsigned flags) {
  char* raw = nullptr;
  if (curl_url_get(url, part, &raw, flags) != CURLUE_OK) return {};
  const CurlString owned(raw);
  return owned ? std::string(owned.get()) : std::string();
}

}  // namespace quenlit
