#pragma once
// An HTTP GET request object: open a request, set its headers, send it
// synchronously, then read the status, headers and body. A redirect is never
// followed: its response is the one read. The object keeps its own cookies
// (from every response it receives) for its whole life, and nothing else
// between requests. One thread at a time.

#include <chrono>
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

  // Starts a new GET request for an absolute http or https address (code
  // page 936; unsafe characters go out percent-encoded as UTF-8). Clears the
  // headers set and the last response. False for an unusable address.
  bool Open(const Text& address);

  // Sets a request header: a header of the same name (any letter case) is
  // replaced in its place, an empty value removes it. "Cookie" goes in one line
  // with the object's own cookies, right after the Host line, and only to
  // the address's own scheme, host and port. False before Open, or for a
  // name or value with a line break or a ":" in the name.
  bool SetRequestHeader(const Text& name, const Text& value);

  // Sends the request and waits for the whole response. True when one
  // arrived whole; on false the status is 0 and headers and body are empty.
  bool Send();

  // The bodies of later Sends are appended to `sink` (not owned) instead of
  // the object's own body, and taken back from it when a Send fails; nullptr:
  // back to the object's own body.
  void SetBodySink(PageBuffer* sink) { bodySink_ = sink; }

  // Later Sends hold their first request until `gate` lets it go (see
  // RequestGate); an empty one: sent at once.
  void SetGate(RequestGate gate) { gate_ = std::move(gate); }

  // Moves the body out (leaving it empty).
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
  bool opened_ = false;
  std::string url_;
  std::vector<std::string> headers_;
  Bytes body_;
  PageBuffer* bodySink_ = nullptr;
  RequestGate gate_;
  Text responseHeaders_;
  int status_ = 0;
  TransferResult outcome_;  // the last transfer's code and phases; its texts moved out
};

}  // namespace quenlit
