#pragma once
// Owning guards for libcurl handles, and the process-wide pieces every
// transfer shares: libcurl's one-time set-up and the connection pools.

#include <curl/curl.h>

#include <memory>
#include <string>
#include <string_view>

namespace quenlit {

// CURL and CURLM are both void in libcurl's header: one deleter per function.
template <auto Free>
struct CurlFree {
  template <typename T>
  void operator()(T* handle) const {
    Free(handle);
  }
};
using CurlEasy = std::unique_ptr<CURL, CurlFree<curl_easy_cleanup>>;
using CurlMulti = std::unique_ptr<CURLM, CurlFree<curl_multi_cleanup>>;
using CurlUrl = std::unique_ptr<CURLU, CurlFree<curl_url_cleanup>>;
using CurlString = std::unique_ptr<char, CurlFree<curl_free>>;

// Part `part` of the parsed `url`, as curl_url_get gives it with `flags`;
// empty when the URL has none.
std::string UrlPart(CURLU* url, CURLUPart part, unsigned flags = 0);

// A header list that owns its nodes.
class CurlSlist {
 public:
  // Appends a copy of `line`; false when out of memory.
  bool Append(const std::string& line);
  curl_slist* get() const { return list_.get(); }

 private:
  std::unique_ptr<curl_slist, CurlFree<curl_slist_free_all>> list_;
};

// libcurl's one-time global set-up; every entry point that calls libcurl runs it first.
void CurlGlobalInit();

// A new easy handle (after the global set-up); null on failure.
CurlEasy NewEasyHandle();

// The system's directory of CA certificates named by subject hash
// ("/etc/ssl/certs"), where TLS looks up just the issuers a connection
// needs; nullptr when it holds no such names, and the bundle must serve.
const char* HashedCaDirectory();

// Process-wide pools of connections, TLS sessions and DNS answers, safe to use
// from any thread. The second one also holds the process's cookie jar, which
// the web stack fills from responses and sends on later requests.
CURLSH* ConnectionPool();
CURLSH* ConnectionPoolWithCookieJar();

}  // namespace quenlit
