#include "query/request_pages.h"

#include "query/query_worker.h"

namespace quenlit {

Text RequestPageAddress(const SearchRequest& request, int page) {
  Text address = PageAddress(request.row.searchAddress, request.keyword, request.row.traits, page);
  if (request.timeRange) address += TimeRangeText(request.row.timeRange, *request.timeRange);
  return address;
}

std::optional<SearchRequest> NextGroup(SearchRequest request) {
  if (request.pages < 1 || request.firstPage + request.pages > kMaxFirstPage) return std::nullopt;
  request.firstPage += request.pages;
  return request;
}

}  // namespace quenlit
