#pragma once
// What one query searches, taken when it starts: later changes to the source
// or the keyword affect only the next query.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "query/page_verdict.h"
#include "query/source_table.h"
#include "query/time_range.h"
#include "text/gbk_text.h"

namespace quenlit {

inline constexpr std::chrono::milliseconds kPageDeadline{60'000};
inline constexpr std::chrono::milliseconds kQueryDeadline{180'000};
// Keeps the page key of every source's page step within an int.
inline constexpr int kMaxFirstPage = 1000;

struct SearchRequest {
  int source = 0;     // the source's index in the table in force; a negative one fetches nothing
  SourceRow row;      // its search address, patterns, address prefix and traits
  int pages = 2;      // 1, 2, 3 or 5; any other fetches nothing
  int firstPage = 1;  // the group of pages starts here: 1 to kMaxFirstPage
  // Results from this range only, by the row's timeRange; nothing: any time.
  std::optional<TimeRange> timeRange;
  Text keyword;  // as typed, code page 936; empty starts no query
  // Hosts ("host" or "host:port") whose pages are verification pages.
  std::vector<std::string> verificationHosts{kVerificationHosts.begin(), kVerificationHosts.end()};
  // The most one page may take, all its redirect hops together, and the most
  // all pages of the query may take.
  std::chrono::milliseconds pageDeadline = kPageDeadline;
  std::chrono::milliseconds queryDeadline = kQueryDeadline;
};

}  // namespace quenlit
