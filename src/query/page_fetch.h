#pragma once
// The result pages of one query, fetched in order and sorted as they arrive:
// redirects are followed here, one hop at a time, so that a hop to a
// verification host is seen and never requested; once a page is blocked the
// later ones are not requested. Runs on the query's thread.

#include <optional>
#include <stop_token>
#include <vector>

#include "query/page_verdict.h"
#include "query/search_request.h"
#include "text/declared_charset.h"
#include "text/gbk_text.h"
#include "text/regex_subject.h"

namespace quenlit {

struct FetchedPage {
  PageVerdict verdict;
  Bytes body;               // the final response's body (up to a zero byte)
  DeclaredCharset charset;  // what the final response declares
};

// The pages of `request` (its page count, from page 1) until one is blocked;
// nothing once `stop` is requested. Cookies a page sets go with the later
// requests of the same call.
std::optional<std::vector<FetchedPage>> FetchResultPages(const SearchRequest& request,
                                                         const std::stop_token& stop);

// The pages' bodies joined and converted to code page 936 for the stages:
// each by the charset it declares, else `fallback`; neighbouring pages of one
// charset are converted as one text. Takes the pages' bodies, freeing each
// once it is in the joined text. For group reads only (see
// RegexSubject::ForGroupsFromUtf8): its text may be empty.
RegexSubject JoinPages(std::vector<FetchedPage> pages, CharsetFamily fallback);

}  // namespace quenlit
