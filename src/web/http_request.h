#pragma once
// A scriptable HTTP request object: open a request, set headers and options,
// send it synchronously, then read the status, headers and body. It keeps its
// own cookies (from every response it receives, redirect hops included) for
// its whole life, and nothing else between requests. One thread at a time.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/gbk_text.h"
#include "web/curl_handles.h"
#include "web/fetch_result.h"
#include "web/request_gate.h"
#include "web/transfer.h"

namespace quenlit {

class HttpRequest {
 public:
  static constexpr int kProxySettingDirect = 1;
  static constexpr int kProxySettingProxy = 2;  // a named HTTP proxy
  static constexpr int kOptionEnableRedirects = 6;

  HttpRequest();
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // False when the web stack could not make the object; every call then fails.
  bool valid() const { return easy_ != nullptr; }

  // Time-outs in milliseconds for name resolution, connecting, sending and
  // receiving. A value of 0 or less keeps that phase's default (0, 60000,
  // 30000, 30000); resolving and connecting share one limit, their sum.
  void SetTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs);

  // The longest the whole of each later Send may take (60 s unless set).
  void SetDeadline(std::chrono::milliseconds deadline) { deadline_ = deadline; }

  // kProxySettingProxy with "host:port": later requests go through that HTTP
  // proxy (CONNECT for HTTPS). kProxySettingDirect: no proxy. Others: false.
  // Until then the system's proxy applies (see ChooseProxy).
  bool SetProxy(int setting, const Text& proxy = {});

  // Starts a new request for `method` ("GET", "POST", ...) and an absolute
  // http or https address (code page 936; unsafe characters go out
  // percent-encoded as UTF-8). Clears the headers set and the last response.
  // False for an empty method, an unusable address or `async` (not supported).
  bool Open(const Text& method, const Text& address, bool async = false);

  // Sets a request header: a header of the same name (any letter case) is
  // replaced in its place, an empty value removes it. "Proxy-Authorization"
  // goes to the proxy only, never to the server. "Cookie" goes in one line
  // with the object's own cookies, right after the Host line, and only to
  // the address's own scheme, host and port. False before Open, or for a
  // name or value with a line break or a ":" in the name.
  bool SetRequestHeader(const Text& name, const Text& value);

  // kOptionEnableRedirects: 0 stops following redirects, anything else
  // follows them (the default; never from HTTPS to plain HTTP). Other
  // options are not supported: false.
  bool SetOption(int option, long value);

  // Sends the request with `body` as its bytes (none for an empty GET or a
  // HEAD) and waits for the whole response. True when one arrived whole; on
  // false the status is 0 and headers and body are empty.
  bool Send(std::string_view body = {});
  // The same with a text body, sent as its UTF-8 bytes.
  bool SendText(const Text& body);

  // The bodies of later Sends are appended to `sink` (not owned) instead of
  // ResponseBody(), and taken back from it when a Send fails; nullptr: back
  // to ResponseBody().
  void SetBodySink(PageBuffer* sink) { bodySink_ = sink; }

  // Later Sends hold their first request until `gate` lets it go (see
  // RequestGate); an empty one: sent at once.
  void SetGate(RequestGate gate) { gate_ = std::move(gate); }

  const Bytes& ResponseBody() const { return body_; }
  // Moves the body out (leaving it empty), for a caller that owns the object.
  Bytes TakeResponseBody() { return std::move(body_); }
  // The response's raw header block: status line first, lines ending in "\r\n".
  const Text& GetAllResponseHeaders() const { return responseHeaders_; }
  int Status() const { return status_; }
  // Sets `out`'s failure, reason and libcurl error of the last Send (or of
  // the Open before it); leaves them as they are when it succeeded.
  void ReportFailure(FetchResult& out) const { SetTransferFailure(out, outcome_); }

 private:
  CurlEasy easy_;
  std::chrono::milliseconds connectTimeout_{60000};
  std::chrono::milliseconds idleTimeout_{30000};
  std::chrono::milliseconds deadline_{60000};
  std::optional<std::string> proxy_;
  bool opened_ = false;
  std::string method_;
  std::string url_;
  std::vector<std::string> headers_;
  std::string proxyAuthorization_;
  bool followRedirects_ = true;
  Bytes body_;
  PageBuffer* bodySink_ = nullptr;
  RequestGate gate_;
  Text responseHeaders_;
  int status_ = 0;
  TransferResult outcome_;  // the last transfer's code and phases; its texts moved out
};

}  // namespace quenlit
