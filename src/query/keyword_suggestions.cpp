#include "query/keyword_suggestions.h"

#include <chrono>
#include <ctime>
#include <string>

#include "query/keyword_in_address.h"
#include "query/suggestion_reply.h"
#include "web/winhttp_fetch.h"

namespace quenlit {

namespace {

// The clock's fixed reference: the stamp counts from 08:00 on 1 January 1970.
constexpr long long kReferenceOffsetSeconds = 8 * 3600;

}  // namespace

Text UnixTimeMillisAt(const LocalClock& time, bool secondsOnly) {
  using namespace std::chrono;
  const sys_days date = year_month_day{year{time.year}, month{static_cast<unsigned>(time.month)},
                                       day{static_cast<unsigned>(time.day)}};
  const long long seconds = date.time_since_epoch().count() * 86400LL + time.hour * 3600LL +
                            time.minute * 60LL + time.second - kReferenceOffsetSeconds;
  std::string millis = std::to_string(time.millisecond);
  millis.insert(0, millis.size() < 3 ? 3 - millis.size() : 0, '0');
  Text stamp = std::to_string(seconds) + millis;
  const std::size_t width = secondsOnly ? 10 : 13;
  if (secondsOnly && stamp.size() > width) stamp.resize(width);
  if (stamp.size() < width) stamp.append(width - stamp.size(), '0');
  return stamp;
}

Text UnixTimeMillis(bool secondsOnly) {
  // One reading of the clock for both the seconds and the milliseconds.
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
  LocalClock clock;
  clock.year = local.tm_year + 1900;
  clock.month = local.tm_mon + 1;
  clock.day = local.tm_mday;
  clock.hour = local.tm_hour;
  clock.minute = local.tm_min;
  clock.second = local.tm_sec;
  clock.millisecond =
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count());
  return UnixTimeMillisAt(clock, secondsOnly);
}

Text SuggestionAddress(const Text& keyword, const Text& stamp, const SiteHosts& hosts) {
  return "https://" + hosts.SuggestHost + "/" + hosts.SuggestPathSegment +
         "/su?wd=" + KeywordInAddress(keyword) + "&prod=zhidao&_=" + stamp;
}

Suggestions ReadSuggestions(std::string_view headerBlock, std::string_view body,
                            const Text& keyword) {
  Suggestions suggestions;
  std::optional<SuggestionReplyStrings> reply = ParseSuggestionResponse(headerBlock, body);
  if (!reply) return suggestions;
  suggestions.count = static_cast<int>(reply->items.size()) + (reply->keyword ? 1 : 0);
  for (Text& item : reply->items) {
    if (suggestions.items.size() == kMaxSuggestions) break;
    if (item.size() > kMaxSuggestionBytes || item == keyword) continue;
    suggestions.items.push_back(std::move(item));
  }
  return suggestions;
}

SuggestionReply FetchSuggestions(const Text& keyword, const SiteHosts& hosts) {
  SuggestionReply reply;
  WinHttpFetchOptions options;
  options.deadline = std::chrono::seconds(15);
  const FetchResult fetched =
      WinHttpFetch(SuggestionAddress(keyword, UnixTimeMillis(), hosts), options);
  reply.status = fetched.error != 0 ? fetched.errorText : fetched.statusText;
  reply.suggestions = ReadSuggestions(fetched.headers, fetched.body, keyword);
  return reply;
}

}  // namespace quenlit
