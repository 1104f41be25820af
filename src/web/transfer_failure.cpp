#include "web/transfer.h"

namespace quenlit {

FetchFailure FailureOf(const TransferResult& result) {
  switch (result.code) {
    case CURLE_OK:
      return FetchFailure::kNone;
    case CURLE_URL_MALFORMAT:
      return FetchFailure::kBadAddress;
    case CURLE_COULDNT_RESOLVE_HOST:
      return FetchFailure::kResolve;
    case CURLE_COULDNT_RESOLVE_PROXY:
      return FetchFailure::kProxy;
    case CURLE_COULDNT_CONNECT:
      // Through a proxy, the connection that failed is the proxy's.
      return result.viaProxy ? FetchFailure::kProxy : FetchFailure::kConnect;
    case CURLE_OPERATION_TIMEDOUT:
      return result.headersComplete ? FetchFailure::kStalled : FetchFailure::kTimeout;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
      // Once a head arrived whole, a broken connection cuts the body.
      return result.headersComplete ? FetchFailure::kIncomplete : FetchFailure::kReset;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return FetchFailure::kCertificate;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_USE_SSL_FAILED:
      return FetchFailure::kTls;
    case CURLE_PARTIAL_FILE:
    case CURLE_WRITE_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return FetchFailure::kIncomplete;
    case CURLE_UNSUPPORTED_PROTOCOL:
      // Also what libcurl says of a reply without a status line.
      return result.headersComplete ? FetchFailure::kRefusedRedirect : FetchFailure::kIncomplete;
    case CURLE_TOO_MANY_REDIRECTS:
      return FetchFailure::kTooManyRedirects;
    case CURLE_ABORTED_BY_CALLBACK:
      return FetchFailure::kAborted;
    default:
      return FetchFailure::kOther;
  }
}

void SetTransferFailure(FetchResult& out, const TransferResult& result) {
  if (result.ok()) return;
  out.failure = FailureOf(result);
  out.reason = FailureReason(out.failure);
  out.error = static_cast<int>(result.code);
  out.errorText = curl_easy_strerror(result.code);
}

}  // namespace quenlit
