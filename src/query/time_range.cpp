#include "query/time_range.h"

#include <array>
#include <chrono>
#include <string>

#include "text/encoding.h"

namespace quenlit {
namespace {

constexpr std::int64_t kDaySeconds = 24 * 60 * 60;

struct SpanInfo {
  TimeSpan span;
  std::string_view name;
  std::string_view label;  // UTF-8
  std::int64_t days;
};
constexpr std::array<SpanInfo, 5> kSpans = {{
    {TimeSpan::kAny, "", "时间不限", 0},
    {TimeSpan::kDay, "day", "一天内", 1},
    {TimeSpan::kWeek, "week", "一周内", 7},
    {TimeSpan::kMonth, "month", "一月内", 30},
    {TimeSpan::kYear, "year", "一年内", 365},
}};

const SpanInfo& InfoOf(TimeSpan span) {
  for (const SpanInfo& info : kSpans) {
    if (info.span == span) return info;
  }
  return kSpans.front();
}

}  // namespace

std::optional<TimeSpan> TimeSpanNamed(std::string_view name) {
  for (const SpanInfo& info : kSpans) {
    if (info.span != TimeSpan::kAny && info.name == name) return info.span;
  }
  return std::nullopt;
}

Text TimeSpanLabel(TimeSpan span) {
  return Utf8ToAnsi(InfoOf(span).label);
}

std::optional<TimeRange> RangeEnding(TimeSpan span, std::int64_t now) {
  if (span == TimeSpan::kAny) return std::nullopt;
  return TimeRange{now - InfoOf(span).days * kDaySeconds, now};
}

Text TimeRangeText(std::string_view form, const TimeRange& range) {
  Text text;
  while (!form.empty()) {
    if (form.starts_with("{start}")) {
      text += std::to_string(range.start);
      form.remove_prefix(7);
    } else if (form.starts_with("{end}")) {
      text += std::to_string(range.end);
      form.remove_prefix(5);
    } else {
      text += form.front();
      form.remove_prefix(1);
    }
  }
  return text;
}

std::int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace quenlit
