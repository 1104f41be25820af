#pragma once
// What marks an answer as the site's refusal rather than its results, in one
// table: the page classifier looks for each signal where it counts, and the
// texts that explain a block name it in the table's words. Hosts that serve
// only verification pages are the caller's (SiteHosts::VerificationHosts).

#include <array>
#include <string_view>

namespace quenlit {

// Where a signal counts: only there, so that a result page quoting the same
// words is never taken for a refusal.
enum class SignalPlace {
  kTitle,         // the title as a browser shows it, alone or before a separator
  kShortTitle,    // the same, on a short page only
  kShortPage,     // a phrase of a short page that shows little else
  kJsonString,    // a quoted string in a short JSON answer
  kJsonNumber,    // a whole number in a short JSON answer
  kJsonFlag,      // a key set to 1 in a short JSON answer
  kReloadScript,  // the whole of a tiny page's script (spaces dropped, ' read as ")
};

struct BlockSignal {
  SignalPlace place;
  std::string_view seen;    // UTF-8
  std::string_view reason;  // the verdict's reason, UTF-8; empty: `seen`
  std::string_view words;   // the reason told to the user; empty: the reason itself
};

// In the order they are looked for.
inline constexpr std::array<BlockSignal, 11> kBlockSignals = {{
    {SignalPlace::kTitle, "百度安全验证", "", ""},
    {SignalPlace::kTitle, "登录百度账号", "", ""},
    {SignalPlace::kTitle, "正在进行安全检测...", "", ""},
    {SignalPlace::kShortTitle, "网络不给力", "", ""},
    {SignalPlace::kShortPage, "网络不给力，请稍后重试", "", ""},
    {SignalPlace::kShortPage, "请完成下方验证后继续操作", "", ""},
    {SignalPlace::kShortPage, "访问过于频繁", "", ""},
    {SignalPlace::kJsonString, "spam user", "", "站点将请求视为可疑"},
    {SignalPlace::kJsonNumber, "212361", "", "站点拒绝了自动请求"},
    {SignalPlace::kJsonFlag, "antiFlag", "", "站点开启了访问限制"},
    {SignalPlace::kReloadScript, R"(location.replace(location.href.replace("https://","http://")))",
     "页面要求改用 http 重新载入", ""},
}};

// Statuses that refuse whatever the page holds; the reason is "HTTP " and the code.
inline constexpr std::array<long, 2> kBlockStatuses = {403, 429};

}  // namespace quenlit
