/*
 * Numbers the rows of several sources as one list: a row's number is the total size of the blocks
 * before its own plus its index there. Reset comes first, since it fixes how many blocks exist.
 * Update only appends, so rows of earlier sources keep their numbers while those of later sources
 * move down.
 */
#include "ui/merged_rows.h"

#include <iterator>

namespace quenlit {

void MergedRows::Reset(std::size_t sources) {
  blocks_.assign(sources, {});
}

MergedRows::Insertion MergedRows::Update(std::size_t source, std::vector<Result> results) {
  std::vector<Result>& block = blocks_.at(source);
  // With blocks of 3, 2 and 4 rows, 5 results for source 1 give at = 3 + 2 = 5: three new rows
  // take 5 to 7, and source 2 now starts at 8.
  std::size_t at = 0;
  for (std::size_t i = 0; i < source; ++i) at += blocks_[i].size();
  at += block.size();
  Insertion insertion{static_cast<int>(at), {}};
  // A list no longer than the block changes nothing and returns no rows.
  if (results.size() > block.size()) {
    insertion.rows.assign(std::make_move_iterator(results.begin() + std::ssize(block)),
                          std::make_move_iterator(results.end()));
    block.insert(block.end(), insertion.rows.begin(), insertion.rows.end());
  }
  return insertion;
}

// Empty blocks are passed over: with sizes 3, 0 and 2, row 3 is index 0 of source 2.
std::optional<std::pair<std::size_t, std::size_t>> MergedRows::Locate(int row) const {
  if (row < 0) return std::nullopt;
  auto left = static_cast<std::size_t>(row);
  for (std::size_t source = 0; source < blocks_.size(); ++source) {
    if (left < blocks_[source].size()) return std::pair{source, left};
    left -= blocks_[source].size();
  }
  return std::nullopt;
}

std::optional<Result> MergedRows::At(int row) const {
  const auto place = Locate(row);
  if (!place) return std::nullopt;
  return blocks_[place->first][place->second];
}

std::optional<std::size_t> MergedRows::SourceAt(int row) const {
  const auto place = Locate(row);
  if (!place) return std::nullopt;
  return place->first;
}

std::vector<Result> MergedRows::All() const {
  std::vector<Result> all;
  all.reserve(Size());
  for (const std::vector<Result>& block : blocks_)
    all.insert(all.end(), block.begin(), block.end());
  return all;
}

std::vector<std::size_t> MergedRows::Sources() const {
  std::vector<std::size_t> sources;
  sources.reserve(Size());
  for (std::size_t source = 0; source < blocks_.size(); ++source) {
    sources.insert(sources.end(), blocks_[source].size(), source);
  }
  return sources;
}

std::size_t MergedRows::Size() const {
  std::size_t size = 0;
  for (const std::vector<Result>& block : blocks_) size += block.size();
  return size;
}

}  // namespace quenlit
