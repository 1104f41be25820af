#pragma once
// Rows listed before all of a query's pages are in: the question stage run
// over the pages so far, each time one more arrives, and its rows listed at
// once. When all pages are in, the final rows correct the listed ones in
// place (a cell that differs is rewritten) and the rest are appended, so
// that the list ends as if nothing had been listed early. One query's, on
// its thread.

#include <cstddef>
#include <vector>

#include "query/page_fetch.h"
#include "query/query_events.h"
#include "query/result_store.h"
#include "query/search_request.h"

namespace quenlit {

class EarlyRows {
 public:
  // `request`, `events` and `store` outlive this object.
  EarlyRows(const SearchRequest& request, QueryEvents& events, ResultStore& store)
      : request_(request), events_(events), store_(store) {}

  // The pages so far (not yet all): their rows are published to the store
  // and listed, the list cleared before the first ones.
  void PagesIn(const ResultPages& soFar);

  // The final question stage gives `rows` rows: where that would not extend
  // what is listed, the list is cleared (as it is when nothing is listed).
  void Begin(std::size_t rows);

  // The final question stage found no rows it can show: the early ones go.
  void Abandon();

  // The next final rows, in order: listed ones rewritten where they differ,
  // the others appended.
  void Add(const std::vector<RowCells>& rows);

 private:
  // Lists `rows` from row 0 over what is listed.
  void Show(const std::vector<RowCells>& rows, std::size_t from);

  const SearchRequest& request_;
  QueryEvents& events_;
  ResultStore& store_;
  std::vector<RowCells> listed_;
  std::size_t next_ = 0;  // the next final row's index
};

}  // namespace quenlit
