#pragma once
// Keyword suggestions: the suggestion service's reply for a keyword gives the
// list of its suggestions. The window and the command line share it; nothing
// here knows of widgets.

#include <cstddef>
#include <string_view>
#include <vector>

#include "query/site_hosts.h"
#include "text/gbk_text.h"

namespace quenlit {

// A local date and time as the desktop's clock gives it.
struct LocalClock {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// The time stamp of the suggestion address for `time`: the seconds from
// 1970-01-01 08:00:00 (local time taken as UTC+8) in decimal, then the
// milliseconds as three digits; padded on the right with "0" to 13 characters
// (a longer text stays whole), or with `secondsOnly` cut or padded to 10.
Text UnixTimeMillisAt(const LocalClock& time, bool secondsOnly = false);
// The same for the current local time.
Text UnixTimeMillis(bool secondsOnly = false);

// "https://" host "/" path segment "/su?wd=" keyword "&prod=zhidao&_=" stamp;
// the keyword as KeywordInAddress gives it (code page 936 characters as they are).
Text SuggestionAddress(const Text& keyword, const Text& stamp, const SiteHosts& hosts = {});

// What a reply may make the list show; the real service sends about ten
// short strings.
inline constexpr std::size_t kMaxSuggestions = 20;       // items listed
inline constexpr std::size_t kMaxSuggestionBytes = 256;  // longer items are left out

struct Suggestions {
  int count = 0;            // the reply's keyword and list strings, those left out included
  std::vector<Text> items;  // those that differ from the keyword, in reply order
};

// The suggestions a raw reply (its header block and body) gives for
// `keyword`: the list of ParseSuggestionResponse, items as the limits above
// allow. A reply of any other shape gives count 0 and no items.
Suggestions ReadSuggestions(std::string_view headerBlock, std::string_view body,
                            const Text& keyword);

// Whether the window shows the list for a reply of `count` strings.
inline bool ShowsSuggestions(int count) {
  return count > 1;
}

struct SuggestionReply {
  Suggestions suggestions;  // as ReadSuggestions gives them
  Text status;              // "200 OK", or the fetch's numbered error text ("701 ..." up)
};

// One suggestion request for `keyword` (not empty) at the present time;
// blocks until the reply, a failure or the thread's AbortScope ends it.
SuggestionReply FetchSuggestions(const Text& keyword, const SiteHosts& hosts);

}  // namespace quenlit
