#include <algorithm>
#include <array>

#include "text/encoding.h"
#include "web/fetch_result.h"

namespace quenlit {
namespace {

struct FailureRow {
  FetchFailure failure;
  FailureCause cause;
  const char* reason;  // UTF-8
};

// One row per failure, in the enumeration's order: how a user reads it.
constexpr std::array<FailureRow, 15> kFailures = {{
    {FetchFailure::kNone, FailureCause::kNone, ""},
    {FetchFailure::kBadAddress, FailureCause::kNoConnection, "地址无效"},
    {FetchFailure::kResolve, FailureCause::kNoConnection, "无法解析主机名"},
    {FetchFailure::kConnect, FailureCause::kNoConnection, "无法连接"},
    {FetchFailure::kTimeout, FailureCause::kNoConnection, "连接超时"},
    {FetchFailure::kStalled, FailureCause::kIncompleteAnswer, "传输超时"},
    {FetchFailure::kReset, FailureCause::kNoAnswer, "连接被重置"},
    {FetchFailure::kCertificate, FailureCause::kNoConnection, "证书验证失败"},
    {FetchFailure::kTls, FailureCause::kNoConnection, "安全连接失败"},
    {FetchFailure::kIncomplete, FailureCause::kIncompleteAnswer, "响应不完整"},
    {FetchFailure::kRefusedRedirect, FailureCause::kRedirects, "拒绝了不安全的重定向"},
    {FetchFailure::kTooManyRedirects, FailureCause::kRedirects, "重定向次数过多"},
    {FetchFailure::kProxy, FailureCause::kProxy, "代理服务器无法连接"},
    {FetchFailure::kAborted, FailureCause::kOther, "已取消"},
    {FetchFailure::kOther, FailureCause::kOther, "请求失败"},
}};

static_assert(
    [] {
      for (std::size_t i = 0; i < kFailures.size(); ++i) {
        if (static_cast<std::size_t>(kFailures[i].failure) != i) return false;
      }
      return true;
    }(),
    "kFailures follows FetchFailure");

const std::array<Text, kFailures.size()>& Reasons() {
  static const std::array<Text, kFailures.size()> reasons = [] {
    std::array<Text, kFailures.size()> r;
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = Utf8ToAnsi(kFailures[i].reason);
    return r;
  }();
  return reasons;
}

}  // namespace

const Text& FailureReason(FetchFailure failure) {
  return Reasons()[static_cast<std::size_t>(failure)];
}

FailureCause CauseOfReason(std::string_view reason) {
  const auto& reasons = Reasons();
  const auto it = std::find(reasons.begin(), reasons.end(), reason);
  return it == reasons.end() ? FailureCause::kOther
                             : kFailures[static_cast<std::size_t>(it - reasons.begin())].cause;
}

}  // namespace quenlit
