#pragma once
// What came back for one result page, sorted into the three cases a failed
// query's texts tell apart: the page arrived, the site refused to serve it
// (a verification or anti-automation answer), or the transfer failed. Pure and
// thread-safe; the query runs it on every page it fetched.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

// One page's answer as the request routine reported it. The views must stay
// valid for the call only.
struct PageResponse {
  std::string_view address;           // the address requested
  std::string_view finalAddress;      // after the redirects followed; empty: `address`
  std::string_view redirectLocation;  // Location of a redirect not followed; empty: none
  long status = 0;                    // final status code; 0 when none arrived
  bool transferFailed = false;        // any failed phase, a body cut off included
  std::string_view failureReason;     // the transfer's own reason, code page 936
  std::string_view body;              // raw body bytes, in whatever encoding
};

enum class PageVerdictKind { kFetched, kNotFetched, kBlocked };

struct PageVerdict {
  PageVerdictKind kind = PageVerdictKind::kFetched;
  // The host the page was asked of or, after redirects, came from; lower-case.
  Text host;
  // Code page 936. Blocked: the signal seen, e.g. the page title "百度安全验证",
  // the verification host redirected to, or "HTTP 403". Not fetched: the
  // transfer's reason (transferFailed) or "HTTP 503" (a refused status).
  // Fetched: empty.
  Text reason;
  bool transferFailed = false;  // not fetched because the transfer itself failed
  std::size_t bodyBytes = 0;    // size of the body that came back
};

// Bodies at most this long are "short": only in them do a warning phrase or
// a short title make the page a blocked one, and then only when the page
// shows little text besides (a long result page may quote the phrase in a
// result). Refusal pages carry their style and script inline and run to tens
// of kilobytes; every source's results page is larger than this.
inline constexpr std::size_t kShortPageBytes = 64 * 1024;
// A JSON answer at most this long may be a refusal; real ones are under 1 kB.
inline constexpr std::size_t kShortJsonBytes = 8 * 1024;

// Sorts `page`, checking in this order: a redirect Location or final address
// on one of `verificationHosts` (hosts compared as a browser compares them:
// letter case, userinfo, a trailing dot and the scheme's default port do not
// count) or status 403/429: blocked; a failed transfer or a status outside
// 200..299: not fetched; a verification title (as a browser shows it:
// references decoded, white space normalised, titles inside scripts ignored,
// the title alone or followed by a separator), a warning phrase or short
// title on a short page that shows little else, a refusal in a short JSON
// answer, a tiny page whose only content is a script re-loading it over plain
// http, or a short page whose script or refresh goes to a verification host:
// blocked; anything else: fetched. Phrases are found in UTF-8 and in code
// page 936.
// `verificationHosts` ("host" or "host:port") are the caller's, usually
// SiteHosts::VerificationHosts.
PageVerdict ClassifyPage(const PageResponse& page, std::span<const std::string> verificationHosts);

}  // namespace quenlit
