#pragma once
// The command line's exit statuses, as its help and man page list them.

#include "query/query_outcome.h"

namespace quenlit {

inline constexpr int kExitDone = 0;          // the query ended with "状态：完成"
inline constexpr int kExitNothingFound = 1;  // pages arrived, nothing matched
inline constexpr int kExitUsage = 2;         // bad arguments, or a sources file with problems
inline constexpr int kExitNotFetched = 3;    // no page could be fetched
inline constexpr int kExitBlocked = 4;       // the site asked for a verification
inline constexpr int kExitWriteFailed = 5;   // the results could not be written

// The status of a query that did not end with "状态：完成": why, from its
// outcome (a query that found rows and failed later found nothing usable).
constexpr int FailedQueryStatus(OutcomeKind kind) {
  switch (kind) {
    case OutcomeKind::kNotFetched:
      return kExitNotFetched;
    case OutcomeKind::kBlocked:
      return kExitBlocked;
    default:
      return kExitNothingFound;
  }
}

}  // namespace quenlit
