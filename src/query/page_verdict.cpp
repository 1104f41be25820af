#include "query/page_verdict.h"

#include <algorithm>
#include <string>

#include "text/ascii_search.h"
#include "text/encoding.h"
#include "web/header_text.h"

namespace quenlit {
namespace {

// Where a signal counts: peers only trust it there, so that a result page
// quoting the same words is never taken for a refusal.
enum class Where { kTitle, kShortPage };

struct Signal {
  Where where;
  std::string_view utf8;
};

constexpr Signal kSignals[] = {
    {Where::kTitle, "百度安全验证"},
    {Where::kTitle, "登录百度账号"},
    {Where::kTitle, "正在进行安全检测..."},
    {Where::kShortPage, "网络不给力，请稍后重试"},
    {Where::kShortPage, "请完成下方验证后继续操作"},
    {Where::kShortPage, "访问过于频繁"},
};

// The re-load script of the smallest verification answer, without spaces
// and with single quotes read as double ones.
constexpr std::string_view kReloadScript =
    R"(location.replace(location.href.replace("https://","http://")))";
constexpr std::size_t kTinyPageBytes = 2 * 1024;

bool HasPhrase(std::string_view body, std::string_view utf8) {
  if (body.find(utf8) != std::string_view::npos) return true;
  return Find(body, Utf8ToAnsi(utf8)) != -1;
}

// The trimmed text of the first <title> element; empty when there is none.
std::string_view TitleOf(std::string_view body) {
  std::size_t at = 0;
  while ((at = FindNoCase(body, "<title", at)) != std::string_view::npos) {
    at += 6;
    if (at < body.size() && (body[at] == '>' || IsAsciiSpace(body[at]))) break;
  }
  if (at == std::string_view::npos) return {};
  const std::size_t open = body.find('>', at);
  if (open == std::string_view::npos) return {};
  const std::size_t close = FindNoCase(body, "</title", open + 1);
  if (close == std::string_view::npos) return {};
  return TrimAsciiSpace(body.substr(open + 1, close - open - 1));
}

bool IsJsonObject(std::string_view body) {
  const std::string_view trimmed = TrimAsciiSpace(body);
  return !trimmed.empty() && trimmed.front() == '{';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// `number` standing alone, not as part of a longer number.
bool HasWholeNumber(std::string_view text, std::string_view number) {
  for (std::size_t at = text.find(number); at != std::string_view::npos;
       at = text.find(number, at + 1)) {
    const std::size_t end = at + number.size();
    if ((at == 0 || !IsDigit(text[at - 1])) && (end == text.size() || !IsDigit(text[end]))) {
      return true;
    }
  }
  return false;
}

// "antiFlag" : 1, spaces allowed around the colon.
bool HasAntiFlag(std::string_view json) {
  for (std::size_t at = json.find("\"antiFlag\""); at != std::string_view::npos;
       at = json.find("\"antiFlag\"", at + 1)) {
    std::string_view rest = TrimAsciiSpace(json.substr(at + 10));
    if (rest.empty() || rest.front() != ':') continue;
    rest = TrimAsciiSpace(rest.substr(1));
    if (rest.size() >= 1 && rest[0] == '1' && (rest.size() == 1 || !IsDigit(rest[1]))) return true;
  }
  return false;
}

// Whether every byte outside <script> elements and tags is white space.
bool OnlyScript(std::string_view body) {
  std::size_t i = 0;
  while (i < body.size()) {
    if (body[i] != '<') {
      if (!IsAsciiSpace(body[i])) return false;
      ++i;
      continue;
    }
    const bool script = FindNoCase(body, "<script", i) == i;
    const std::size_t end = script ? FindNoCase(body, "</script", i) : body.find('>', i);
    if (end == std::string_view::npos) return false;
    i = body.find('>', end);
    if (i == std::string_view::npos) return false;
    ++i;
  }
  return true;
}

bool IsReloadOverHttp(std::string_view body) {
  if (body.size() > kTinyPageBytes || !OnlyScript(body)) return false;
  std::string compact;
  for (char c : body) {
    if (!IsAsciiSpace(c)) compact += c == '\'' ? '"' : c;
  }
  return compact.find(kReloadScript) != std::string::npos;
}

// The body signal that marks `body` as a refusal, in code page 936; empty when none.
Text BodySignal(std::string_view body) {
  const bool shortPage = body.size() <= kShortPageBytes;
  const bool shortJson = shortPage && IsJsonObject(body);
  const std::string_view title = TitleOf(body);
  for (const Signal& signal : kSignals) {
    const Text ansi = Utf8ToAnsi(signal.utf8);
    const bool seen = signal.where == Where::kTitle ? title == signal.utf8 || title == ansi
                                                    : shortPage && HasPhrase(body, signal.utf8);
    if (seen) return ansi;
  }
  if (shortJson && body.find("\"spam user\"") != std::string_view::npos) return "spam user";
  if (shortJson && HasWholeNumber(body, "212361")) return "212361";
  if (shortJson && HasAntiFlag(body)) return "antiFlag";
  if (IsReloadOverHttp(body)) return Utf8ToAnsi("页面要求改用 http 重新载入");
  return {};
}

bool IsVerificationHost(std::string_view address, std::span<const std::string_view> hosts) {
  if (address.empty()) return false;
  const Text host = UrlHost(address, /*keepPort=*/true);
  return std::find(hosts.begin(), hosts.end(), host) != hosts.end();
}

}  // namespace

PageVerdict ClassifyPage(const PageResponse& page,
                         std::span<const std::string_view> verificationHosts) {
  PageVerdict verdict;
  const std::string_view from = page.finalAddress.empty() ? page.address : page.finalAddress;
  verdict.host = UrlHost(from, /*keepPort=*/true);
  verdict.bodyBytes = page.body.size();
  for (std::string_view address : {page.redirectLocation, from}) {
    if (IsVerificationHost(address, verificationHosts)) {
      verdict.kind = PageVerdictKind::kBlocked;
      verdict.reason = UrlHost(address, /*keepPort=*/true);
      return verdict;
    }
  }
  const Text statusText = "HTTP " + std::to_string(page.status);
  if (page.status == 403 || page.status == 429) {
    verdict.kind = PageVerdictKind::kBlocked;
    verdict.reason = statusText;
    return verdict;
  }
  if (page.transferFailed || page.status < 200 || page.status > 299) {
    verdict.kind = PageVerdictKind::kNotFetched;
    verdict.transferFailed = page.transferFailed;
    verdict.reason = !page.transferFailed         ? statusText
                     : page.failureReason.empty() ? Utf8ToAnsi("传输失败")
                                                  : Text(page.failureReason);
    return verdict;
  }
  verdict.reason = BodySignal(page.body);
  if (!verdict.reason.empty()) verdict.kind = PageVerdictKind::kBlocked;
  return verdict;
}

}  // namespace quenlit
