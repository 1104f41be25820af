#include "web/inet_fetch.h"

#include <optional>

#include "web/curl_handles.h"
#include "web/header_text.h"
#include "web/transfer.h"
#include "web/wire_address.h"

namespace quenlit {
namespace {

constexpr std::string_view kDefaultAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
constexpr std::size_t kHeaderBufferSize = 5000;

// The URL made of the address's scheme, host, port and path; nullopt when
// those do not make one with that very host.
std::optional<std::string> RequestUrl(const Text& address, bool https) {
  const Text host = UrlHost(address);
  const std::string url = std::string(https ? "https://" : "http://") + host + ":" +
                          std::to_string(UrlPort(address)) + UrlPath(address);
  std::optional<WebAddress> parsed = ParseWebAddress(url);
  if (host.empty() || !parsed || parsed->host != host) return std::nullopt;
  return parsed->url;
}

}  // namespace

FetchResult InetFetch(const Text& address, const InetFetchOptions& options) {
  FetchResult out;
  const bool https = AsciiLower(Left(address, 8)) == "https://";
  std::optional<std::string> url = RequestUrl(address, https);
  CurlEasy easy = url ? NewEasyHandle() : nullptr;
  if (!easy) {
    out.failure = url ? FetchFailure::kOther : FetchFailure::kBadAddress;
    out.reason = FailureReason(out.failure);
    return out;
  }

  Text headers;
  AddPageRequestDefaults(headers, address);

  TransferRequest request;
  request.url = *url;
  request.headers = Split(headers, "\r\n");
  request.userAgent = kDefaultAgent;
  request.followRedirects = false;
  request.cookies = CookieStore::kProcessJar;
  request.deadline = options.deadline;
  request.bodySink = options.bodySink;
  request.gate = options.gate;
  TransferResult result = Perform(easy.get(), request);
  SetTransferFailure(out, result);

  out.status = static_cast<int>(result.status);
  out.statusText = StatusText(result.headerBlock);
  out.headers = result.headersComplete && result.headerBlock.size() < kHeaderBufferSize
                    ? NormalizeSetCookie(result.headerBlock)
                    : Text(kHeaderBufferSize, ' ');
  out.body = std::move(result.body);
  return out;
}

}  // namespace quenlit
