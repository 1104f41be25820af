#include "query/verdict_words.h"

#include "query/block_signals.h"
#include "text/encoding.h"
#include "web/fetch_result.h"

namespace quenlit {
namespace {

Text A(std::string_view utf8) {
  return Utf8ToAnsi(utf8);
}

}  // namespace

Text ShownHost(std::string_view host) {
  const std::size_t at = host.rfind('@');
  return Text(at == std::string_view::npos ? host : host.substr(at + 1));
}

Text BlockReasonWords(const Text& reason) {
  for (const BlockSignal& signal : kBlockSignals) {
    const std::string_view said = signal.reason.empty() ? signal.seen : signal.reason;
    if (!signal.words.empty() && reason == A(said)) return A(signal.words);
  }
  return ShownHost(reason);
}

Text BlockedPhrase(const PageVerdict& verdict) {
  return A("站点要求安全验证（") + BlockReasonWords(verdict.reason) + A("）");
}

Text NotFetchedPhrase(const PageVerdict& verdict) {
  const Text host = ShownHost(verdict.host);
  const Text reason = A("（") + verdict.reason + A("）");
  if (!verdict.transferFailed) return host + A(" 没有返回页面") + reason;
  switch (CauseOfReason(verdict.reason)) {
    case FailureCause::kNoAnswer:
      return host + A(" 没有回应") + reason;
    case FailureCause::kIncompleteAnswer:
      return host + A(" 的回应不完整") + reason;
    case FailureCause::kRedirects:
      return host + A(" 的重定向未能完成") + reason;
    case FailureCause::kProxy:
      return A("无法通过代理服务器连接到 ") + host + reason;
    case FailureCause::kOther:
      return A("未能从 ") + host + A(" 取到页面") + reason;
    default:
      return A("无法连接到 ") + host + reason;
  }
}

}  // namespace quenlit
