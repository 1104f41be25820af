/*
 * Checks how a table row, a page count and a keyword become one SearchRequest. The picked row is
 * carried over whole, whether it is built in or added at the end. An index with no row gives
 * source -1 and an empty row, while the keyword is still kept.
 */
#include "query/source_request.h"

#include <gtest/gtest.h>

#include <vector>

#include "gbk_literal.h"

namespace quenlit {
namespace {

using testing::G;

TEST(SourceRequest, TakesThePickedRowWhole) {
  const auto table = SourceTable();
  for (int pick : {0, 1, 2, 3, 4}) {
    const SearchRequest request = SourceRequest(table, pick, 3, G("手机"));
    EXPECT_EQ(request.source, pick);
    // Cells, traits and layout alike: the row the selector shows is the row searched.
    EXPECT_EQ(request.row, table[static_cast<std::size_t>(pick)]) << pick;
    EXPECT_EQ(request.pages, 3);
    EXPECT_EQ(request.keyword, G("手机"));
  }
}

TEST(SourceRequest, ARowOutsideTheTableFetchesNothing) {
  const auto builtIn = SourceTable();
  const std::vector<SourceRow> empty;
  // The spans only view their tables, so builtIn and empty have to outlive this array.
  // kSourceCount is the first index past the last built-in row, and 0 is already outside an empty
  // table.
  const struct {
    std::span<const SourceRow> table;
    int source;
  } outside[] = {{builtIn, -1}, {builtIn, kSourceCount}, {builtIn, 1000}, {empty, 0}};
  for (const auto& c : outside) {
    const SearchRequest request = SourceRequest(c.table, c.source, 2, "k");
    EXPECT_EQ(request.source, -1) << c.source;
    EXPECT_EQ(request.row, SourceRow{}) << c.source;
    EXPECT_EQ(request.keyword, "k");
  }
}

// An added source goes out with its own traits, not those of a built-in row.
TEST(SourceRequest, AnAddedRowKeepsItsOwnTraits) {
  const auto builtIn = SourceTable();
  std::vector<SourceRow> table(builtIn.begin(), builtIn.end());
  // Starts as a copy of row 1, whose page step is 10, so a request that took its traits from the
  // built-in row would show 10 and not 20.
  SourceRow added = table[1];
  added.name = G("知道编号");
  added.traits.pageStep = 20;
  added.layout.results = "//div";
  table.push_back(added);
  const SearchRequest request = SourceRequest(table, 5, 1, "k");
  EXPECT_EQ(request.source, 5);
  EXPECT_EQ(request.row.traits.pageStep, 20);
  EXPECT_EQ(request.row.layout.results, "//div");
  EXPECT_EQ(request.row.name, G("知道编号"));
}

}  // namespace
}  // namespace quenlit
