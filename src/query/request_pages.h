#pragma once
// The pages one request asks for, and the group of pages after them. Pure
// and thread-safe.

#include "query/search_request.h"
#include "text/gbk_text.h"

namespace quenlit {

// The address of page `page` (1-based) of `request`: PageAddress of its row,
// then, with a time range, the row's timeRange text for that range.
Text RequestPageAddress(const SearchRequest& request, int page);

// `request` for the next group of pages: as many pages, starting after its
// last one. Nothing when that group would start past kMaxFirstPage.
std::optional<SearchRequest> NextGroup(SearchRequest request);

}  // namespace quenlit
