#pragma once
// What the three request routines hand back: the final response as received
// and, when the transfer failed, why. Texts are code page 936.

#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

// Why a transfer failed, as far as a user can act on it.
enum class FetchFailure {
  kNone,
  kBadAddress,       // no usable http or https address
  kResolve,          // the host name did not resolve
  kConnect,          // no connection could be made
  kTimeout,          // a time-out or the deadline passed before a response arrived
  kStalled,          // a time-out or the deadline passed while the response came
  kReset,            // the connection broke off or nothing came back
  kCertificate,      // the server's certificate did not verify
  kTls,              // the secure connection failed otherwise
  kIncomplete,       // the response broke off, or was malformed or too large
  kRefusedRedirect,  // a redirect to a refused scheme (HTTPS to plain HTTP)
  kTooManyRedirects,
  kProxy,    // the proxy could not be resolved or reached
  kAborted,  // the thread's AbortScope asked
  kOther,
};

// What a user is told failed: the connection, the answer once it came, the
// redirects, or the proxy.
enum class FailureCause {
  kNone,
  kNoConnection,
  kNoAnswer,
  kIncompleteAnswer,
  kRedirects,
  kProxy,
  kOther
};

struct FetchResult {
  // The final response's body as received (what arrived when it broke off).
  Bytes body;
  int status = 0;   // the final status code; 0 when no response arrived whole
  Text statusText;  // its status line after the version ("200 OK"); empty when none
  // The final response's raw header block, every "Set-Cookie" written so.
  Text headers;
  // The routine's own error number and text: WinHttpFetch's numbered errors
  // ("713 读取数据失败!"), else libcurl's code and its text; 0 and empty when
  // the transfer completed.
  int error = 0;
  Text errorText;
  FetchFailure failure = FetchFailure::kNone;
  Text reason;  // FailureReason(failure), for a user to read

  bool ok() const { return failure == FetchFailure::kNone; }
};

// A short reason for `failure` in plain words ("无法解析主机名", "连接超时",
// ...), code page 936; empty for kNone. Each failure has its own reason.
const Text& FailureReason(FetchFailure failure);

// The cause `reason` (a FailureReason text) tells; kOther for any other text,
// kNone for "".
FailureCause CauseOfReason(std::string_view reason);

}  // namespace quenlit
