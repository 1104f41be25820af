#pragma once
// The time ranges a query may be limited to, for sources whose row says how
// (SourceRow::timeRange). Pure and thread-safe, but UnixNow.

#include <cstdint>
#include <optional>
#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

enum class TimeSpan { kAny, kDay, kWeek, kMonth, kYear };

// From `start` to `end`, Unix seconds.
struct TimeRange {
  std::int64_t start = 0;
  std::int64_t end = 0;
  bool operator==(const TimeRange&) const = default;
};

// The command line's name of a span ("day", "week", "month", "year");
// nothing for any other name ("any" included: no option is no range).
std::optional<TimeSpan> TimeSpanNamed(std::string_view name);

// The window's label, code page 936: "时间不限", "一天内", "一周内", "一月内", "一年内".
Text TimeSpanLabel(TimeSpan span);

// The range of `span` ending at `now`: a day, 7 days, 30 days or 365 days
// back; nothing for kAny.
std::optional<TimeRange> RangeEnding(TimeSpan span, std::int64_t now);

// `form` with every "{start}" and "{end}" replaced by the range's seconds.
Text TimeRangeText(std::string_view form, const TimeRange& range);

// The current Unix time in seconds. Reads the clock.
std::int64_t UnixNow();

}  // namespace quenlit
