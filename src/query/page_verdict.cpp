#include "query/page_verdict.h"

#include <algorithm>
#include <string>

#include "query/block_signals.h"
#include "query/link_target.h"
#include "query/page_verdict_text.h"
#include "text/ascii_search.h"
#include "text/encoding.h"
#include "web/header_text.h"

namespace quenlit {
namespace {

// A refusal page shows a line or two: a results page that merely quotes a
// phrase shows far more text than this (code page 936 bytes, about 250
// characters), however small its markup.
constexpr std::size_t kRefusalTextBytes = 512;

// The smallest verification answer, a re-load script alone.
constexpr std::size_t kTinyPageBytes = 2 * 1024;

// A verification title as a browser shows it, or that title then a
// separator and the site's name ("百度安全验证 - 百度").
bool IsSignalTitle(std::string_view title, std::string_view signal) {
  if (!title.starts_with(signal)) return false;
  const std::string_view rest = title.substr(signal.size());
  return rest.empty() || std::string_view(" -_|,:").find(rest.front()) != std::string_view::npos;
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

// "key" : 1, spaces allowed around the colon.
bool HasFlagSet(std::string_view json, std::string_view key) {
  const std::string quoted = "\"" + std::string(key) + "\"";
  for (std::size_t at = json.find(quoted); at != std::string_view::npos;
       at = json.find(quoted, at + 1)) {
    std::string_view rest = TrimAsciiSpace(json.substr(at + quoted.size()));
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

bool IsTinyScript(std::string_view body, std::string_view script) {
  if (body.size() > kTinyPageBytes || !OnlyScript(body)) return false;
  std::string compact;
  for (char c : body) {
    if (!IsAsciiSpace(c)) compact += c == '\'' ? '"' : c;
  }
  return compact.find(script) != std::string::npos;
}

// "host[:port]" of `address`, as a browser compares hosts: lower-case,
// without userinfo, trailing dots or the scheme's default port.
Text ComparableHost(std::string_view address) {
  std::string_view rest = address;
  const std::size_t scheme = rest.find("://");
  const bool https =
      scheme != std::string_view::npos && EqualsNoCase(rest.substr(0, scheme), "https");
  if (scheme != std::string_view::npos) rest.remove_prefix(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#\\"));
  if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos)
    rest.remove_prefix(at + 1);
  const std::size_t bracket = rest.rfind(']');
  std::size_t colon = rest.rfind(':');
  if (colon != std::string_view::npos && bracket != std::string_view::npos && colon < bracket) {
    colon = std::string_view::npos;
  }
  std::string_view host = rest.substr(0, colon);
  std::string_view port = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
  while (host.ends_with('.')) host.remove_suffix(1);
  if (port == (https ? "443" : "80") || port.empty()) return AsciiLower(host);
  return AsciiLower(host) + ":" + Text(port);
}

bool IsVerificationHost(std::string_view address, std::span<const std::string> hosts) {
  if (address.empty()) return false;
  const Text host = ComparableHost(address);
  return std::any_of(hosts.begin(), hosts.end(),
                     [&](std::string_view listed) { return ComparableHost(listed) == host; });
}

// The body signal that marks `body` as a refusal, in code page 936; empty when none.
Text BodySignal(std::string_view body, std::span<const std::string> verificationHosts) {
  const bool shortPage = body.size() <= kShortPageBytes;
  const bool shortJson = body.size() <= kShortJsonBytes && IsJsonObject(body);
  const Text title = ShownTitle(body);
  // Only a page that shows little can be a refusal page by its phrases.
  Text text = shortPage ? ShownText(body) : Text();
  const bool fewWords = shortPage && text.size() <= kRefusalTextBytes;
  // Chinese phrases hold no spaces: "网络不给力, 请稍后重试" is the same warning.
  std::erase(text, ' ');
  for (const BlockSignal& signal : kBlockSignals) {
    const Text ansi = Utf8ToAnsi(signal.seen);
    bool seen = false;
    switch (signal.place) {
      case SignalPlace::kTitle:
        seen = IsSignalTitle(title, ShownForm(ansi));
        break;
      case SignalPlace::kShortTitle:
        seen = shortPage && IsSignalTitle(title, ShownForm(ansi));
        break;
      case SignalPlace::kShortPage:
        seen = fewWords && Find(text, ShownForm(ansi)) != -1;
        break;
      case SignalPlace::kJsonString:
        seen = shortJson && body.find("\"" + ansi + "\"") != std::string_view::npos;
        break;
      case SignalPlace::kJsonNumber:
        seen = shortJson && HasWholeNumber(body, ansi);
        break;
      case SignalPlace::kJsonFlag:
        seen = shortJson && HasFlagSet(body, ansi);
        break;
      case SignalPlace::kReloadScript:
        seen = IsTinyScript(body, ansi);
        break;
    }
    if (seen) return signal.reason.empty() ? ansi : Utf8ToAnsi(signal.reason);
  }
  if (shortPage) {
    // A script or refresh that sends the browser on to a verification host.
    Text target = LinkTargetFromBody(body);
    if (target.starts_with("//")) target.insert(0, "https:");
    if (target.find("://") != Text::npos && IsVerificationHost(target, verificationHosts)) {
      return ComparableHost(target);
    }
  }
  return {};
}

}  // namespace

PageVerdict ClassifyPage(const PageResponse& page, std::span<const std::string> verificationHosts) {
  PageVerdict verdict;
  const std::string_view from = page.finalAddress.empty() ? page.address : page.finalAddress;
  verdict.host = UrlHost(from, /*keepPort=*/true);
  verdict.bodyBytes = page.body.size();
  for (std::string_view address : {page.redirectLocation, from}) {
    if (IsVerificationHost(address, verificationHosts)) {
      verdict.kind = PageVerdictKind::kBlocked;
      verdict.reason = ComparableHost(address);
      return verdict;
    }
  }
  const Text statusText = "HTTP " + std::to_string(page.status);
  if (std::ranges::find(kBlockStatuses, page.status) != kBlockStatuses.end()) {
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
  verdict.reason = BodySignal(page.body, verificationHosts);
  if (!verdict.reason.empty()) verdict.kind = PageVerdictKind::kBlocked;
  return verdict;
}

}  // namespace quenlit
