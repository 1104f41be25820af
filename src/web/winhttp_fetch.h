#pragma once
// The suggestion fetch: one HTTP or HTTPS request that returns the reply's
// bytes as received (their reader decodes them) and reports each failure as
// a numbered error text ("701 ..." to "713 ...").
// Blocks the calling thread until the reply, a failure or the thread's
// AbortScope ends it.

#include <chrono>
#include <optional>

#include "text/gbk_text.h"
#include "web/fetch_result.h"

namespace quenlit {

struct WinHttpFetchOptions {
  // Cookie text sent in a "Cookie" line; given at all, the request also keeps
  // the cookies of its redirect hops, and with mergeCookies the result's
  // cookies are the merge. nullopt: not given.
  std::optional<Text> cookies{};
  Text headers{};  // extra request header lines, "\r\n" separated
  bool forbidRedirect = false;
  Text user{};  // Basic credentials for the server, used when both are set
  Text password{};
  Text proxy{};      // "host:port" HTTP proxy; empty: the system's (see ChooseProxy)
  Text proxyUser{};  // Basic credentials for the proxy, used when both are set
  Text proxyPassword{};
  int timeoutSeconds = 0;  // each phase's time-out; 0 or less: 30 s
  bool mergeCookies = true;
  std::chrono::milliseconds deadline{60000};  // the whole transfer
};

// Requests `address` (an absolute http or https address). The result's body
// holds the bytes as received. A failure gives a numbered error ("701 ..." to
// "713 ...") and an empty body, except a read that breaks off mid-body
// ("713 ..."), which keeps what arrived. Redirects from HTTPS to plain HTTP are refused
// ("712 ...", kRefusedRedirect).
FetchResult WinHttpFetch(const Text& address, const WinHttpFetchOptions& options = {});

}  // namespace quenlit
