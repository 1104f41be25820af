#pragma once
// The result pages of one query, sorted as they arrive: redirects are
// followed here, one hop at a time, so that a hop to a verification host is
// seen and never requested; once a page is blocked or has timed out the
// later ones are not requested. Each page has SearchRequest::pageDeadline
// for all its hops (from when its request may go), and all pages together
// queryDeadline. Runs on the query's thread, with helper threads of its own.

#include <functional>
#include <optional>
#include <stop_token>
#include <string_view>
#include <vector>

#include "query/page_verdict.h"
#include "query/search_request.h"
#include "text/declared_charset.h"
#include "text/gbk_text.h"
#include "text/page_buffer.h"
#include "text/regex_subject.h"

namespace quenlit {

struct FetchedPage {
  PageVerdict verdict;
  // The final response's body (up to a zero byte, but whole in UTF-16 or
  // UTF-32): this many bytes of the pages' buffer, after those of the pages before.
  std::size_t bodySize = 0;
  DeclaredCharset charset;  // what the final response declares, or its byte order mark
  bool timedOut = false;    // the page's or the query's deadline passed
};

struct ResultPages {
  std::vector<FetchedPage> pages;
  PageBuffer bodies;               // the pages' bodies one after another, as received
  std::size_t cookiesDropped = 0;  // cookies over the caps (see QueryCookies)
};

// The address of page `page` (1-based) of a search: `searchAddress`, the
// keyword in the source's form (kUtf8Percent: its UTF-8 percent-encoded with
// A-Z a-z 0-9 "-" "." kept; kAsTyped: as KeywordInAddress gives it), and from
// page 2 on "&pn=" with (page - 1) times the page step.
Text PageAddress(std::string_view searchAddress, std::string_view keyword,
                 const SourceTraits& traits, int page);

// The pages of `request` (its page count, from its first page) until one is
// blocked or times out; nothing once `stop` is requested (checked between
// pages and between hops, the transfers in flight being the AbortScope's).
// The group's first page comes first; then, unless the source takes pages one
// at a time (SourceTraits::pagesAtOnce), the others go out together on
// connections opened while the first was in flight, with its cookies, and a
// page that is blocked or times out aborts those after it. One after another,
// the cookies each page sets go with all later requests. `arrived`, when set,
// is called on the calling thread with the pages so far each time one more
// joins them, in page order.
std::optional<ResultPages> FetchResultPages(
    const SearchRequest& request, const std::stop_token& stop,
    const std::function<void(const ResultPages&)>& arrived = {});

// The pages' bodies converted to code page 936 for the stages: each by the
// charset it declares, else `fallback`; neighbouring pages of one charset
// are converted as one text. UTF-8 pages that need no change become the
// stages' text as they are. For group reads only (see
// RegexSubject::ForGroupsFromUtf8): its text may be empty.
RegexSubject JoinPages(ResultPages pages, CharsetFamily fallback);

}  // namespace quenlit
