#pragma once
// The result list of a query on every source at once, as plain data: each
// source's rows in a block of their own, the blocks in source order, so that
// a source's rows go in at its place whenever they become known. Not
// thread-safe: the user-interface thread's.

#include <cstddef>
#include <optional>
#include <vector>

#include "query/result.h"

namespace quenlit {

class MergedRows {
 public:
  // Where a source's new rows go in the list.
  struct Insertion {
    int at = 0;  // the list row of the first of them (0-based)
    std::vector<Result> rows;
  };

  // Forgets every row; `sources` blocks, all empty.
  void Reset(std::size_t sources);

  // Source `source`'s results are now `results`, those listed before first
  // (a further group only appends): the rows past those listed join its
  // block. Returns them with their place. Precondition: `source` < the
  // count given to Reset.
  Insertion Update(std::size_t source, std::vector<Result> results);

  // List row `row` (0-based); none out of range.
  std::optional<Result> At(int row) const;
  // The source of list row `row`; none out of range.
  std::optional<std::size_t> SourceAt(int row) const;
  // Every row, in list order.
  std::vector<Result> All() const;
  // The source of every row, in list order.
  std::vector<std::size_t> Sources() const;
  std::size_t Size() const;

 private:
  // The block holding list row `row` and the row's index in it.
  std::optional<std::pair<std::size_t, std::size_t>> Locate(int row) const;

  std::vector<std::vector<Result>> blocks_;
};

}  // namespace quenlit
