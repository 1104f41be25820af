#pragma once
// The result pages of one query, fetched in order and sorted as they arrive:
// redirects are followed here, one hop at a time, so that a hop to a
// verification host is seen and never requested; once a page is blocked or
// has timed out the later ones are not requested. Each page has
// SearchRequest::pageDeadline for all its hops, and all pages together
// queryDeadline. Runs on the query's thread.

#include <optional>
#include <stop_token>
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

// The pages of `request` (its page count, from its first page) until one is blocked;
// nothing once `stop` is requested (checked between pages and between hops,
// the transfer in flight being the AbortScope's). Cookies a page sets go with the later
// requests of the same call. Each body joins the others as soon as it has
// come, so that only one page is ever held twice.
std::optional<ResultPages> FetchResultPages(const SearchRequest& request,
                                            const std::stop_token& stop);

// The pages' bodies converted to code page 936 for the stages: each by the
// charset it declares, else `fallback`; neighbouring pages of one charset
// are converted as one text. UTF-8 pages that need no change become the
// stages' text as they are. For group reads only (see
// RegexSubject::ForGroupsFromUtf8): its text may be empty.
RegexSubject JoinPages(ResultPages pages, CharsetFamily fallback);

}  // namespace quenlit
