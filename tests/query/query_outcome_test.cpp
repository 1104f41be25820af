#include "query/query_outcome.h"

#include <gtest/gtest.h>

#include <vector>

namespace quenlit {
namespace {

PageVerdict Fetched(std::size_t bytes) {
  return {PageVerdictKind::kFetched, "zhidao.baidu.com", "", false, bytes};
}

TEST(QueryOutcome, TheEmptyPageSizeIsAParameter) {
  const std::vector<PageVerdict> verdicts = {Fetched(1000), Fetched(5000)};
  const QueryOutcome usual = DescribeOutcome(verdicts, 2, false);
  EXPECT_EQ(usual.kind, OutcomeKind::kNothingFound);
  EXPECT_EQ(usual.largestPageBytes, 5000u);
  EXPECT_FALSE(usual.largerThanEmptyPage);
  EXPECT_TRUE(DescribeOutcome(verdicts, 2, false, 4096).largerThanEmptyPage);
  EXPECT_FALSE(DescribeOutcome(verdicts, 2, false, 5000).largerThanEmptyPage) << "only past it";
}

}  // namespace
}  // namespace quenlit
