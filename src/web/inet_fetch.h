#pragma once
// The page request of the query worker and of the result link: one HTTP or
// HTTPS GET with default headers, cookies and proxy,
// returning the body exactly as received. Synchronous; safe on any thread.

#include <chrono>
#include <optional>

#include "text/gbk_text.h"
#include "text/page_buffer.h"
#include "web/fetch_result.h"
#include "web/request_gate.h"

namespace quenlit {

struct InetFetchOptions {
  // Cookie text to send; given at all (even empty) it switches off the
  // process-wide cookie jar, and with mergeCookies the result's cookies are
  // the merge.
  std::optional<Text> cookies{};
  Text headers{};               // extra header block, "\r\n" separated
  bool forbidRedirect = false;  // return a redirect response itself
  Text proxy{};                 // "host:port" HTTP proxy; empty: the system's (see ChooseProxy)
  bool mergeCookies = true;
  std::chrono::milliseconds deadline{60000};  // the whole transfer
  // When set, the body is appended here instead of to the result's (not owned).
  PageBuffer* bodySink = nullptr;
  // When set, the request waits for it with its connection open (see RequestGate).
  RequestGate gate{};
};

// Requests `address` ("https://" in any letter case selects HTTPS; without a
// scheme, plain HTTP). The result holds the body as received, whatever the
// status; the whole header block sent; the final header block, or 5000 spaces
// when none arrived whole or it has 5000 bytes or more. An address without a
// host gives kBadAddress and nothing else. Time-outs: 60 s to connect, 60 s
// without data, and the deadline. Redirects from HTTPS to plain HTTP are
// refused (kRefusedRedirect).
FetchResult InetFetch(const Text& address, const InetFetchOptions& options = {});

}  // namespace quenlit
