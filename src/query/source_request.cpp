/*
 * Copies the chosen table row into a new SearchRequest, whose other members keep their defaults.
 */
#include "query/source_request.h"

#include <utility>

namespace quenlit {

SearchRequest SourceRequest(std::span<const SourceRow> table, int source, int pages, Text keyword) {
  SearchRequest request;
  const bool listed = source >= 0 && static_cast<std::size_t>(source) < table.size();
  // In a table of five rows, 5 and -3 both become -1.
  request.source = listed ? source : -1;
  if (listed) request.row = table[static_cast<std::size_t>(source)];
  request.pages = pages;
  request.keyword = std::move(keyword);
  return request;
}

}  // namespace quenlit
