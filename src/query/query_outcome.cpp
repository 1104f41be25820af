#include "query/query_outcome.h"

#include <algorithm>
#include <string>
#include <utility>

#include "query/system_texts.h"
#include "text/encoding.h"
#include "web/fetch_result.h"

namespace quenlit {
namespace {

Text A(std::string_view utf8) {
  return Utf8ToAnsi(utf8);
}

// `host` as a user may see it: without the userinfo an address may carry.
Text ShownHost(std::string_view host) {
  const std::size_t at = host.rfind('@');
  return Text(at == std::string_view::npos ? host : host.substr(at + 1));
}

// A block reason in words: the page's own signals are tokens a user cannot read.
Text ReadableBlockReason(const Text& reason) {
  static const std::pair<std::string_view, std::string_view> kTokens[] = {
      {"spam user", "站点将请求视为可疑"},
      {"212361", "站点拒绝了自动请求"},
      {"antiFlag", "站点开启了访问限制"},
  };
  for (const auto& [token, words] : kTokens) {
    if (reason == token) return A(words);
  }
  return ShownHost(reason);
}

// "站点要求安全验证（reason）"
Text BlockedPhrase(const PageVerdict& verdict) {
  return A("站点要求安全验证（") + ReadableBlockReason(verdict.reason) + A("）");
}

// A failed transfer worded by what failed ("无法连接到 host（reason）",
// "host 的回应不完整（reason）", ...); a refused status "host 没有返回页面（HTTP 503）".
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

Text PageNumbers(int first, int last) {
  return first == last ? A("第") + std::to_string(first) + A("页")
                       : A("第") + std::to_string(first) + A("至") + std::to_string(last) + A("页");
}

// One line per page missing from the query, and one for those never requested.
std::vector<Text> MissingPages(std::span<const PageVerdict> verdicts, int pageCount,
                               int firstPage) {
  std::vector<Text> lines;
  const int requested = static_cast<int>(verdicts.size());
  const int shift = firstPage - 1;
  for (int page = 1; page <= requested; ++page) {
    const PageVerdict& verdict = verdicts[page - 1];
    if (verdict.kind == PageVerdictKind::kFetched) continue;
    lines.push_back(PageNumbers(page + shift, page + shift) + A("未取到：") +
                    (verdict.kind == PageVerdictKind::kBlocked ? BlockedPhrase(verdict)
                                                               : NotFetchedPhrase(verdict)));
  }
  // Pages stop early only after a block or a time-out.
  if (pageCount > requested && requested > 0 && verdicts.back().kind != PageVerdictKind::kFetched) {
    lines.push_back(PageNumbers(requested + 1 + shift, pageCount + shift) +
                    A(verdicts.back().kind == PageVerdictKind::kBlocked
                          ? "未请求：站点已要求安全验证"
                          : "未请求：站点超时"));
  }
  return lines;
}

const PageVerdict* FirstOf(std::span<const PageVerdict> verdicts, PageVerdictKind kind) {
  const auto it = std::find_if(verdicts.begin(), verdicts.end(),
                               [kind](const PageVerdict& v) { return v.kind == kind; });
  return it == verdicts.end() ? nullptr : &*it;
}

}  // namespace

QueryOutcome DescribeOutcome(std::span<const PageVerdict> verdicts, int pageCount, bool rowsFound,
                             std::size_t typicalEmptyPageBytes, int firstPage) {
  QueryOutcome outcome;
  if (rowsFound) {
    outcome.notes = MissingPages(verdicts, pageCount, firstPage);
    return outcome;
  }
  if (const PageVerdict* blocked = FirstOf(verdicts, PageVerdictKind::kBlocked)) {
    outcome.exitCode = kExitBlocked;
    outcome.paneText = A("查询失败，") + BlockedPhrase(*blocked) + A("，请稍后再试");
    outcome.notes = {A("站点 ") + ShownHost(blocked->host) + A(" 要求安全验证（") +
                     ReadableBlockReason(blocked->reason) + A("），请稍后再试")};
    return outcome;
  }
  const PageVerdict* fetched = FirstOf(verdicts, PageVerdictKind::kFetched);
  if (!verdicts.empty() && fetched == nullptr) {
    outcome.exitCode = kExitNotFetched;
    outcome.paneText = A("查询失败，") + NotFetchedPhrase(verdicts.front());
    outcome.notes = {A("没有取到任何页面：") + NotFetchedPhrase(verdicts.front())};
    return outcome;
  }
  outcome.exitCode = kExitNothingFound;
  outcome.paneText = Texts().queryFailed;
  outcome.notes = MissingPages(verdicts, pageCount, firstPage);
  std::size_t largest = 0;
  for (const PageVerdict& verdict : verdicts) {
    if (verdict.kind == PageVerdictKind::kFetched) largest = std::max(largest, verdict.bodyBytes);
  }
  Text reason = A("取到的页面中没有找到结果，可以尝试更改搜索词");
  if (largest > typicalEmptyPageBytes) {
    reason += A("；但页面比通常的无结果页大（") + std::to_string(largest / 1024) +
              A(" KB），站点的页面布局可能已改变");
    // The window says what the command line says, in its own pane's style.
    outcome.paneText += A("（页面比通常的无结果页大，站点的页面布局可能已改变）");
  }
  outcome.notes.push_back(std::move(reason));
  return outcome;
}

}  // namespace quenlit
