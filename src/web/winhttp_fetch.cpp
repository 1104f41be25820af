#include "web/winhttp_fetch.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

#include "text/encoding.h"
#include "web/cookie_text.h"
#include "web/curl_handles.h"
#include "web/header_lines.h"
#include "web/header_text.h"
#include "web/transfer.h"
#include "web/wire_address.h"

namespace quenlit {
namespace {

constexpr std::chrono::milliseconds kPhaseTimeout{30000};

enum ErrorCode {
  kBadUrl = 701,
  kNoSession = 702,
  kRefusedHeaders = 710,
  kSendFailed = 711,
  kNoResponse = 712,
  kReadFailed = 713,
};

const Text& ErrorText(ErrorCode code) {
  static const std::map<int, Text> texts = [] {
    std::map<int, Text> t;
    for (const char* utf8 :
         {"700 当前系统不支持WinHttp服务!", "701 解析URL地址失败!", "702 创建WinHttp会话失败!",
          "703 创建WinHttp连接失败!", "704 创建WinHttp请求失败!", "705 设置超时时间失败!",
          "707 设置代理凭证失败!", "708 禁止自动设置Cookies失败!", "709 重定向设置失败!",
          "710 设置协议头失败!", "711 发送请求失败!", "712 服务器未响应!", "713 读取数据失败!"}) {
      t.emplace(std::atoi(utf8), Utf8ToAnsi(utf8));
    }
    return t;
  }();
  return texts.at(code);
}

// The request header block: the caller's lines, then each default line whose
// marker is missing; every line ends in "\r\n".
Text HeaderBlock(const WinHttpFetchOptions& options) {
  Text block = options.headers.empty() ? Text() : options.headers + "\r\n";
  const auto addDefault = [&](std::string_view marker, std::string_view line, bool ignoreCase) {
    if (Find(block, marker, 1, ignoreCase) == -1) block.append(line);
  };
  addDefault(
      "User-Agent: ",
      "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n",
      true);
  addDefault("Accept: ", "Accept: text/html, application/xhtml+xml, */*\r\n", true);
  addDefault("Accept-Encoding: ", "Accept-Encoding: gbk, GB2312\r\n", true);
  addDefault("Accept-Language: ", "Accept-Language: zh-cn\r\n", true);
  addDefault("Cache-Control: ", "Cache-Control: no-cache\r\n", true);
  return block;
}

// The headers the block sets; nullopt when one of its lines is no header
// line, as the web stack refuses such a block.
std::optional<std::vector<std::string>> HeaderLines(const Text& block) {
  std::vector<std::string> lines;
  for (Text& line : Split(block, "\r\n")) {
    if (line.empty()) continue;
    const std::size_t colon = line.find(':');
    if (colon == 0 || colon == Text::npos ||
        line.find_first_of(std::string_view("\r\n\0", 3)) != Text::npos) {
      return std::nullopt;
    }
    // Add or replace: a later line replaces the earlier one of its name in
    // its place, and one with an empty value removes it.
    const auto same = std::find_if(lines.begin(), lines.end(), [&](const std::string& earlier) {
      return SameHeaderName(HeaderLineName(earlier), HeaderLineName(line));
    });
    if (HeaderValue(line).empty()) {
      if (same != lines.end()) lines.erase(same);
    } else if (same != lines.end()) {
      *same = std::move(line);
    } else {
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

// Which numbered error a failed transfer is, by how far it got.
ErrorCode NumberedErrorOf(const TransferResult& result, bool followRedirects) {
  const bool redirectHop = followRedirects && result.status >= 300 && result.status < 400 &&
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
  out.host = parsed->host;
  CurlEasy easy = NewEasyHandle();
  if (!easy) return fail(kNoSession, FetchFailure::kOther);
  const std::optional<std::vector<std::string>> lines = HeaderLines(HeaderBlock(options));
  if (!lines) return fail(kRefusedHeaders, FetchFailure::kOther);

  TransferRequest request;
  request.url = parsed->url;
  request.headers = *lines;
  request.followRedirects = !options.forbidRedirect;
  request.httpsRedirectsOnly = parsed->url.rfind("https:", 0) == 0;
  request.connectTimeout = 2 * kPhaseTimeout;  // resolve, then connect
  request.idleTimeout = kPhaseTimeout;
  request.deadline = options.deadline;
  TransferResult result = Perform(easy.get(), request);
  easy.reset();

  if (!result.ok()) {
    SetTransferFailure(out, result);
    const ErrorCode failure = NumberedErrorOf(result, request.followRedirects);
    if (failure != kReadFailed) return fail(failure, out.failure);
    // The body is cut short: keep what arrived, and keep saying so.
    out.error = kReadFailed;
    out.errorText = ErrorText(kReadFailed);
  }
  out.status = static_cast<int>(result.status);
  out.statusText = StatusText(result.headerBlock);
  out.headers = NormalizeSetCookie(result.headerBlock);
  out.cookies = CollectSetCookies(out.headers);
  out.body = std::move(result.body);
  return out;
}

}  // namespace quenlit
