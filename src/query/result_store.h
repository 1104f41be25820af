#pragma once
// The results of one query, row k of the list being element k. The query's
// thread fills it while the user-interface thread reads it: every member is
// safe to call from any thread. A closed store drops every write, so a
// cancelled query changes nothing further.

#include <mutex>
#include <optional>
#include <vector>

#include "query/result.h"

namespace quenlit {

class ResultStore {
 public:
  ResultStore() = default;
  // A store whose first rows are `earlier`, kept whatever is published:
  // a further group of pages adds its rows after them.
  explicit ResultStore(std::vector<Result> earlier);

  // Replaces every result after the earlier ones, unless closed.
  void Publish(std::vector<Result> results);
  // From now on Publish does nothing.
  void Close();

  // Row `row` (0-based); nothing when out of range.
  std::optional<Result> At(int row) const;
  std::vector<Result> All() const;

 private:
  mutable std::mutex mutex_;
  bool open_ = true;
  std::size_t earlier_ = 0;
  std::vector<Result> results_;
};

}  // namespace quenlit
