// Time ranges: their names, their seconds and the text they add to an address.

#include <gtest/gtest.h>

#include "gbk_literal.h"
#include "query/time_range.h"

namespace quenlit {
namespace {

using testing::G;

TEST(TimeRange, NamedSpansEndNow) {
  const std::int64_t now = 1'800'000'000;
  const struct {
    const char* name;
    TimeSpan span;
    std::int64_t seconds;
    const char* label;
  } spans[] = {
      {"day", TimeSpan::kDay, 86'400, "一天内"},
      {"week", TimeSpan::kWeek, 7 * 86'400, "一周内"},
      {"month", TimeSpan::kMonth, 30 * 86'400, "一月内"},
      {"year", TimeSpan::kYear, 365 * 86'400, "一年内"},
  };
  for (const auto& s : spans) {
    EXPECT_EQ(TimeSpanNamed(s.name), s.span) << s.name;
    EXPECT_EQ(RangeEnding(s.span, now), (TimeRange{now - s.seconds, now})) << s.name;
    EXPECT_EQ(TimeSpanLabel(s.span), G(s.label));
  }
  EXPECT_EQ(TimeSpanLabel(TimeSpan::kAny), G("时间不限"));
  EXPECT_EQ(RangeEnding(TimeSpan::kAny, now), std::nullopt);
  for (const char* name : {"", "any", "Day", "hour", "day "}) {
    EXPECT_EQ(TimeSpanNamed(name), std::nullopt) << name;
  }
}

TEST(TimeRange, TextReplacesEveryPlaceholder) {
  const TimeRange range{100, 200};
  EXPECT_EQ(TimeRangeText("&gpc=stf%3D{start}%2C{end}%7Cstftype%3D1", range),
            "&gpc=stf%3D100%2C200%7Cstftype%3D1");
  EXPECT_EQ(TimeRangeText("{end}{end}-{start}", range), "200200-100");
  EXPECT_EQ(TimeRangeText("&{start", range), "&{start");
  EXPECT_EQ(TimeRangeText("", range), "");
}

}  // namespace
}  // namespace quenlit
