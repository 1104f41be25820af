// Rows of several sources merged in source order, whatever order the
// sources end in.

#include "ui/merged_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quenlit {
namespace {

std::vector<Result> Rows(const std::string& prefix, int count) {
  std::vector<Result> rows;
  for (int i = 0; i < count; ++i) {
    Result row;
    row.title = prefix + std::to_string(i);
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> Titles(const MergedRows& merged) {
  std::vector<std::string> titles;
  for (const Result& result : merged.All()) titles.push_back(result.title);
  return titles;
}

TEST(MergedRowsTest, EachSourcesRowsGoInAtItsPlace) {
  MergedRows merged;
  merged.Reset(3);
  struct Step {
    std::size_t source;
    std::vector<Result> results;  // all of the source's results so far
    int at;                       // where the new ones go
    std::size_t added;
  };
  const Step steps[] = {
      {2, Rows("c", 2), 0, 2},                 // the last source ends first
      {0, Rows("a", 1), 0, 1}, {1, {}, 1, 0},  // a source with no rows
      {0, Rows("a", 3), 1, 2},                 // a further group: after the source's own
      {2, Rows("c", 2), 5, 0},                 // nothing new
      {1, Rows("b", 1), 3, 1},
  };
  for (const Step& step : steps) {
    const MergedRows::Insertion insertion = merged.Update(step.source, step.results);
    EXPECT_EQ(insertion.at, step.at) << step.source;
    EXPECT_EQ(insertion.rows.size(), step.added) << step.source;
  }
  EXPECT_EQ(Titles(merged), (std::vector<std::string>{"a0", "a1", "a2", "b0", "c0", "c1"}));
  EXPECT_EQ(merged.Sources(), (std::vector<std::size_t>{0, 0, 0, 1, 2, 2}));
  EXPECT_EQ(merged.Size(), 6u);
  EXPECT_EQ(merged.At(3)->title, "b0");
  EXPECT_EQ(merged.SourceAt(5), 2u);
  for (const int outside : {-1, 6}) {
    EXPECT_FALSE(merged.At(outside)) << outside;
    EXPECT_FALSE(merged.SourceAt(outside)) << outside;
  }

  merged.Reset(2);
  EXPECT_EQ(merged.Size(), 0u);
  EXPECT_EQ(merged.Update(1, Rows("x", 1)).at, 0);
}

}  // namespace
}  // namespace quenlit
