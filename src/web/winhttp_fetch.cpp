#include "web/winhttp_fetch.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "text/encoding.h"
#include "web/curl_handles.h"
#include "web/header_text.h"
#include "web/transfer.h"
#include "web/wire_address.h"

namespace quenlit {
namespace {

constexpr std::chrono::milliseconds kPhaseTimeout{30000};

enum ErrorCode {
  kBadUrl = 701,
  kNoSession = 702,
  kSendFailed = 711,
  kNoResponse = 712,
  kReadFailed = 713,
};

const Text& ErrorText(ErrorCode code) {
  static const std::map<int, Text> texts = [] {
    std::map<int, Text> t;
    for (const char* utf8 : {"701 解析URL地址失败!", "702 创建WinHttp会话失败!",
                             "711 发送请求失败!", "712 服务器未响应!", "713 读取数据失败!"}) {
      t.emplace(std::atoi(utf8), Utf8ToAnsi(utf8));
    }
    return t;
  }();
  return texts.at(code);
}

// Sent after Host, in this order.
const std::vector<std::string> kHeaderLines = {
    "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)",
    "Accept: text/html, application/xhtml+xml, */*",
    "Accept-Encoding: gbk, GB2312",
    "Accept-Language: zh-cn",
    "Cache-Control: no-cache",
};

// Which numbered error a failed transfer is, by how far it got.
ErrorCode NumberedErrorOf(const TransferResult& result) {
  const bool redirectHop = result.status >= 300 && result.status < 400 &&
                           Find(result.headerBlock, "\r\nLocation:", 1, true) != -1;
  if (result.code == CURLE_TOO_MANY_REDIRECTS || (result.headersComplete && redirectHop)) {
    return kNoResponse;
  }
  if (!result.headersComplete) {
    return result.requestSent && result.code != CURLE_SEND_ERROR ? kNoResponse : kSendFailed;
  }
  return kReadFailed;
}

}  // namespace

FetchResult WinHttpFetch(const Text& address, const WinHttpFetchOptions& options) {
  FetchResult out;
  const auto fail = [&](ErrorCode code, FetchFailure failure) {
    out.error = code;
    out.errorText = ErrorText(code);
    if (out.failure == FetchFailure::kNone) {
      out.failure = failure;
      out.reason = FailureReason(failure);
    }
    return std::move(out);
  };
  const std::optional<WebAddress> parsed = ParseWebAddress(address);
  if (!parsed) return fail(kBadUrl, FetchFailure::kBadAddress);
  CurlEasy easy = NewEasyHandle();
  if (!easy) return fail(kNoSession, FetchFailure::kOther);

  TransferRequest request;
  request.url = parsed->url;
  request.headers = kHeaderLines;
  request.httpsRedirectsOnly = parsed->url.rfind("https:", 0) == 0;
  request.connectTimeout = 2 * kPhaseTimeout;  // resolve, then connect
  request.idleTimeout = kPhaseTimeout;
  request.deadline = options.deadline;
  TransferResult result = Perform(easy.get(), request);
  easy.reset();

  if (!result.ok()) {
    SetTransferFailure(out, result);
    const ErrorCode failure = NumberedErrorOf(result);
    if (failure != kReadFailed) return fail(failure, out.failure);
    // The body is cut short: keep what arrived, and keep saying so.
    out.error = kReadFailed;
    out.errorText = ErrorText(kReadFailed);
  }
  out.status = static_cast<int>(result.status);
  out.statusText = StatusText(result.headerBlock);
  out.headers = NormalizeSetCookie(result.headerBlock);
  out.body = std::move(result.body);
  return out;
}

}  // namespace quenlit
