#pragma once
// Keyword suggestions: while the user types in "编辑框1", the suggestion
// service's reply for the keyword fills "列表框1" with its double-quoted
// strings. Everything runs on the user-interface thread over the controls
// interface, so the window and the command line share it.

#include "platform/controls.h"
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
Text SuggestionAddress(const Text& keyword, const Text& stamp, const SiteHosts& hosts = Hosts());

// Puts the double-quoted strings of `reply` into "列表框1" in reply order,
// leaving out those equal to the text of "编辑框1". Returns how many quoted
// strings the reply holds, those left out included; 0, with the list as it
// was, when the pattern cannot run.
int ParseSuggestions(Controls& controls, const Text& reply);

// What FetchSuggestions gives when the keyword changed while its reply was on
// the way; the list is left to the newer keyword's request.
inline constexpr int kStaleSuggestions = -1;

// One suggestion request for the text of "编辑框1", without the typing delay:
// an empty keyword hides and empties the list without a request; otherwise
// the reply is fetched (window events are handled meanwhile), parsed, and the
// list shown when it held more than one quoted string, hidden otherwise.
// Returns ParseSuggestions' count, or kStaleSuggestions.
int FetchSuggestions(Controls& controls);

// The text-changed handler of "编辑框1": waits 100 ms handling events, then
// FetchSuggestions. Handlers may nest through the wait and the fetch.
void OnKeywordChanged(Controls& controls);

// The item-picked handler of "列表框1": the current item's text goes into
// "编辑框1" (raising its text-changed event). No current item changes nothing.
void OnSuggestionPicked(Controls& controls);

// Empties and hides "列表框1".
void HideSuggestions(Controls& controls);

}  // namespace quenlit
