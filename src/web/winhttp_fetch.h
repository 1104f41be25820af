#pragma once
// The suggestion fetch: one HTTP or HTTPS request that returns the reply's
// bytes as received (their reader decodes them) and reports each failure as
// a numbered error text ("701 ..." to "713 ...").
// Blocks the calling thread until the reply, a failure or the thread's
// AbortScope ends it.

#include <chrono>

#include "text/gbk_text.h"
#include "web/fetch_result.h"

namespace quenlit {

struct WinHttpFetchOptions {
  std::chrono::milliseconds deadline{60000};  // the whole transfer
};

// Requests `address` (an absolute http or https address). The result's body
// holds the bytes as received. A failure gives a numbered error ("701 ..." to
// "713 ...") and an empty body, except a read that breaks off mid-body
// ("713 ..."), which keeps what arrived. Redirects from HTTPS to plain HTTP are refused
// ("712 ...", kRefusedRedirect). Time-outs: 60 s to resolve and connect, 30 s
// without data, and the deadline; the proxy is the system's (see ChooseProxy).
FetchResult WinHttpFetch(const Text& address, const WinHttpFetchOptions& options = {});

}  // namespace quenlit
