#pragma once
// The page request of the query worker for most sources: one HTTP or HTTPS
// GET through an HttpRequest object, with default headers, time-outs,
// proxy credentials and the status code. Synchronous; safe on any thread.

#include <chrono>
#include <optional>

#include "text/gbk_text.h"
#include "text/page_buffer.h"
#include "web/fetch_result.h"
#include "web/request_gate.h"

namespace quenlit {

struct ComFetchOptions {
  // Cookie text sent as the "Cookie" header; with mergeCookies the result's
  // cookies are the merge. nullopt: not given.
  std::optional<Text> cookies{};
  Text headers{};  // extra header block, "\r\n" separated
  bool forbidRedirect = false;
  Text proxy{};  // "host:port"; empty: the system's (see ChooseProxy)
  // Seconds for each phase (resolve, connect, send, receive): 1 or more as
  // given, 0 or below 15, -1 leaves the request object's defaults.
  int timeoutSeconds = 0;
  // Basic "Proxy-Authorization" credentials, sent when a proxy and the user are set.
  Text proxyUser{};
  Text proxyPassword{};
  bool mergeCookies = true;
  std::chrono::milliseconds deadline{60000};  // the whole transfer
  // When set, the body is appended here instead of to the result's (not
  // owned); nothing stays there when the request fails.
  PageBuffer* bodySink = nullptr;
  // When set, the request waits for it with its connection open (see RequestGate).
  RequestGate gate{};
};

// Requests `address`. The result holds the body as received (an error status
// still returns its body), the status, the raw response headers with
// "Set-Cookie" normalised, and the header lines set, defaults included (not
// the cookie). When the request fails (unreachable host, time-out,
// certificate error, broken response) the body, headers, cookies and status
// are empty, and the failure says why. Redirects from HTTPS to plain HTTP are
// refused (kRefusedRedirect).
FetchResult ComFetch(const Text& address, const ComFetchOptions& options = {});

}  // namespace quenlit
