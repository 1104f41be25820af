#include "web/com_fetch.h"

#include <optional>

#include "web/base64.h"
#include "web/cookie_text.h"
#include "web/header_text.h"
#include "web/http_request.h"

namespace quenlit {
namespace {

constexpr int kDefaultTimeoutMs = 15000;

void AddDefaultHeaders(Text& block, const Text& address, int method) {
  AddPageRequestDefaults(block, address);
  AddDefaultHeader(block,
                   "User-Agent:", "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)");
  if (method == kMethodPost) {
    AddDefaultHeader(block, "Content-Type:", "Content-Type: application/x-www-form-urlencoded");
  }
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
  const int method = MethodIndex(options.method);
  std::optional<HttpRequest> ownRequest;
  HttpRequest& request = options.requestObject ? *options.requestObject : ownRequest.emplace();
  if (!request.valid()) {
    out.failure = FetchFailure::kOther;
    out.reason = FailureReason(out.failure);
    return out;
  }
  out.host = UrlHost(address);

  if (options.timeoutSeconds != -1) {
    const int ms = options.timeoutSeconds >= 1 ? options.timeoutSeconds * 1000 : kDefaultTimeoutMs;
    request.SetTimeouts(ms, ms, ms, ms);
  }
  request.SetDeadline(options.deadline);
  if (!options.proxy.empty()) request.SetProxy(HttpRequest::kProxySettingProxy, options.proxy);
  request.Open(Text(HttpMethodName(method)), address, false);
  if (!options.proxy.empty() && !options.proxyUser.empty() && options.proxyAuthMode == 1) {
    request.SetRequestHeader(
        "Proxy-Authorization",
        "Basic " + Base64Encode(options.proxyUser + ":" + options.proxyPassword));
  }
  if (options.forbidRedirect) request.SetOption(HttpRequest::kOptionEnableRedirects, 0);

  Text headers = options.headers;
  AddDefaultHeaders(headers, address, method);
  const Text cookies = options.cookies.value_or(Text());
  if (!cookies.empty()) request.SetRequestHeader("Cookie", cookies);
  SetHeaderLines(request, headers);

  request.SetBodySink(options.bodySink);
  request.SetGate(options.gate);
  if (!options.sendBytes.empty()) {
    request.Send(options.sendBytes);
  } else {
    request.SendText(options.sendText);
  }
  request.SetBodySink(nullptr);
  request.SetGate({});
  request.ReportFailure(out);
  // A caller's object keeps its body; our own gives it up without a copy (a
  // conditional expression would copy either: its type is the const one).
  if (ownRequest) {
    out.body = ownRequest->TakeResponseBody();
  } else {
    out.body = request.ResponseBody();
  }
  out.headers = NormalizeSetCookie(request.GetAllResponseHeaders());
  out.cookies = CollectSetCookies(out.headers);
  if (options.mergeCookies && options.cookies) {
    Text sent = *options.cookies;
    out.cookies = MergeCookies(sent, out.cookies);
  }
  out.status = request.Status();
  out.statusText = StatusText(request.GetAllResponseHeaders());
  out.sentHeaders = std::move(headers);
  return out;
}

}  // namespace quenlit
