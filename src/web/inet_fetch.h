#pragma once
// The page request of the query worker and of the result link: one HTTP or
// HTTPS GET with default headers and the process-wide cookie jar, returning
// the body exactly as received. Synchronous; safe on any thread.

#include <chrono>

#include "text/gbk_text.h"
#include "text/page_buffer.h"
#include "web/fetch_result.h"
#include "web/request_gate.h"

namespace quenlit {

struct InetFetchOptions {
  std::chrono::milliseconds deadline{60000};  // the whole transfer
  // When set, the body is appended here instead of to the result's (not owned).
  PageBuffer* bodySink = nullptr;
  // When set, the request waits for it with its connection open (see RequestGate).
  RequestGate gate{};
};

// Requests `address` ("https://" in any letter case selects HTTPS; without a
// scheme, plain HTTP). The result holds the body as received, whatever the
// status; the final header block, or 5000 spaces
// when none arrived whole or it has 5000 bytes or more. An address without a
// host gives kBadAddress and nothing else. The proxy is the system's (see
// ChooseProxy). Time-outs: 60 s to connect, 60 s
// without data, and the deadline. A redirect is not followed: its response is
// the result.
FetchResult InetFetch(const Text& address, const InetFetchOptions& options = {});

}  // namespace quenlit
