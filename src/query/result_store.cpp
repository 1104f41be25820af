#include "query/result_store.h"

namespace quenlit {

void ResultStore::Publish(std::vector<Result> results) {
  std::lock_guard lock(mutex_);
  if (open_) results_ = std::move(results);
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
