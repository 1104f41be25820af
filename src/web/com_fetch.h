#pragma once
// The page request of the query worker for most sources: one HTTP or HTTPS
// GET through an HttpRequest object, with default headers, time-outs and the
// status code. Synchronous; safe on any thread.

#include <chrono>

#include "text/gbk_text.h"
#include "text/page_buffer.h"
#include "web/fetch_result.h"
#include "web/request_gate.h"

namespace quenlit {

struct ComFetchOptions {
  Text headers{};                             // extra header block, "\r\n" separated
  std::chrono::milliseconds deadline{60000};  // the whole transfer
  // When set, the body is appended here instead of to the result's (not
  // owned); nothing stays there when the request fails.
  PageBuffer* bodySink = nullptr;
  // When set, the request waits for it with its connection open (see RequestGate).
  RequestGate gate{};
};

// Requests `address`. The result holds the body as received (an error status
// still returns its body), the status, and the raw response headers with
// "Set-Cookie" normalised. Each phase (resolve, connect, send, receive) has 15 s,
// the whole transfer the deadline; the proxy is the system's (see
// ChooseProxy). When the request fails (unreachable host, time-out,
// certificate error, broken response) the body, headers, cookies and status
// are empty, and the failure says why. A redirect is not followed: its
// response is the result.
FetchResult ComFetch(const Text& address, const ComFetchOptions& options = {});

}  // namespace quenlit
