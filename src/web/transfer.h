#pragma once
// The one libcurl transfer under the three request routines: an HTTP/1.1
// request sent with exactly the header lines given, in their order, and the
// final response's raw header block and body collected as received (no
// content decoding). Runs on libcurl's multi interface on the calling thread,
// so that it can call an event hook while it waits and end at once when the
// thread's AbortScope asks.

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/gbk_text.h"
#include "text/page_buffer.h"
#include "web/fetch_result.h"
#include "web/request_gate.h"

namespace quenlit {

// The limit of a response body; a longer body is cut there and the transfer fails.
inline constexpr std::size_t kBodyCap = std::size_t{64} << 20;
// A response header block beyond this fails the transfer.
inline constexpr std::size_t kHeaderBlockCap = std::size_t{256} << 10;

enum class CookieStore {
  kNone,        // no cookies but those in the header lines
  kProcessJar,  // the process-wide jar supplies and keeps cookies
  kHandle,      // the easy handle's own jar, for the handle's life
};

struct TransferRequest {
  std::string url;  // wire form (see WireAddress)
  // "Name: value" lines, sent in this order; a line with an empty value is
  // sent as "Name:". libcurl adds only Host, Content-Length and the user agent.
  std::vector<std::string> headers;
  std::string userAgent;  // sent unless `headers` has one; empty: none
  bool followRedirects = true;
  // Sent in libcurl's own Cookie line, after the jar's cookies, for as long
  // as redirects stay with the first scheme, host and port; empty: none.
  std::string cookie;
  bool httpsRedirectsOnly = false;  // refuse redirects to plain HTTP
  CookieStore cookies = CookieStore::kNone;
  std::chrono::milliseconds connectTimeout{60000};  // name resolution, connection, TLS, tunnel
  std::chrono::milliseconds idleTimeout{60000};     // no byte moving once the request goes out
  std::chrono::milliseconds deadline{60000};        // the whole transfer, redirects included
  // When set, the body is appended here, after the bytes it holds, instead
  // of to TransferResult::body (which stays empty); not owned.
  PageBuffer* bodySink = nullptr;
  // When set, the first request waits for it with its connection open, and
  // goes with the cookie it gives in place of `cookie`.
  RequestGate gate;
};

struct TransferResult {
  CURLcode code = CURLE_FAILED_INIT;
  bool requestSent = false;      // connected, and the request went out
  bool headersComplete = false;  // the last response's header block arrived whole
  bool viaProxy = false;         // a proxy was set for it (its no_proxy hosts too)
  long status = 0;               // its status code; 0 when none arrived whole
  // Its raw header block: status line first, each line ending in "\r\n",
  // then the empty line. Empty unless headersComplete.
  Text headerBlock;
  Bytes body;  // its body as received so far, at most kBodyCap bytes

  bool ok() const { return code == CURLE_OK; }
};

// The process-wide pool (see ConnectionPool) of transfers made with `cookies`.
CURLSH* SharedPoolFor(CookieStore cookies);

// Runs `request` on `easy` (which keeps its cookie jar and nothing else of
// this call). A direct transfer takes a warm socket where it would open a new
// connection (see WarmHandover), and goes once more on a fresh one when that
// socket turns out closed before the request went out. Never throws; a
// failure shows in `code` and the phase flags.
TransferResult Perform(CURL* easy, const TransferRequest& request);

// Which failure a transfer's code and phase make; kNone when it completed.
FetchFailure FailureOf(const TransferResult& result);

// The status line of a raw header block after its version ("200 OK"); empty
// for an empty block.
Text StatusText(std::string_view headerBlock);

// Sets the failure, its reason and the error number and text (libcurl's)
// of `out` from `result`; leaves them as they are when it completed.
void SetTransferFailure(FetchResult& out, const TransferResult& result);

}  // namespace quenlit
