#include "web/com_fetch.h"

#include "web/header_text.h"
#include "web/http_request.h"

namespace quenlit {
namespace {

constexpr int kPhaseTimeoutMs = 15000;

void AddDefaultHeaders(Text& block, const Text& address) {
  AddPageRequestDefaults(block, address);
  AddDefaultHeader(block,
                   "User-Agent:", "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)");
}

void SetHeaderLines(HttpRequest& request, const Text& block) {
  if (Find(block, "\r\n") == -1) {
    request.SetRequestHeader(HeaderName(block), HeaderValue(block));
    return;
  }
  for (const Text& line : Split(block, "\r\n")) {
    if (!line.empty()) request.SetRequestHeader(HeaderName(line), HeaderValue(line));
  }
}

}  // namespace

FetchResult ComFetch(const Text& address, const ComFetchOptions& options) {
  FetchResult out;
  HttpRequest request;
  if (!request.valid()) {
    out.failure = FetchFailure::kOther;
    out.reason = FailureReason(out.failure);
    return out;
  }

  request.SetTimeouts(kPhaseTimeoutMs, kPhaseTimeoutMs, kPhaseTimeoutMs, kPhaseTimeoutMs);
  request.SetDeadline(options.deadline);
  request.Open(address);

  Text headers = options.headers;
  AddDefaultHeaders(headers, address);
  SetHeaderLines(request, headers);

  request.SetBodySink(options.bodySink);
  request.SetGate(options.gate);
  request.Send();
  request.SetBodySink(nullptr);
  request.SetGate({});
  request.ReportFailure(out);
  out.body = request.TakeResponseBody();
  out.headers = NormalizeSetCookie(request.GetAllResponseHeaders());
  out.status = request.Status();
  out.statusText = StatusText(request.GetAllResponseHeaders());
  return out;
}

}  // namespace quenlit
