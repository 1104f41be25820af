/*
 * Holds a query's results behind one mutex, readers getting copies, so no reference outlives the
 * lock.
 */
#include "query/result_store.h"

#include <algorithm>
#include <iterator>

namespace quenlit {

// earlier_ is declared before results_, so the size is taken before the vector is moved from.
ResultStore::ResultStore(std::vector<Result> earlier)
    : earlier_(earlier.size()), results_(std::move(earlier)) {}

void ResultStore::Publish(std::vector<Result> results) {
  std::lock_guard lock(mutex_);
  if (!open_) return;
  // With 10 earlier rows, publishing 5 and then 8 leaves 18, not 23.
  results_.resize(earlier_);
  std::ranges::move(results, std::back_inserter(results_));
}

void ResultStore::Close() {
  std::lock_guard lock(mutex_);
  open_ = false;
}

std::optional<Result> ResultStore::At(int row) const {
  std::lock_guard lock(mutex_);
  if (row < 0 || row >= static_cast<int>(results_.size())) return std::nullopt;
  return results_[static_cast<std::size_t>(row)];
}

std::vector<Result> ResultStore::All() const {
  std::lock_guard lock(mutex_);
  return results_;
}

}  // namespace quenlit
