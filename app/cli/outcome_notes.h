#pragma once
// The command line's closing lines on stderr about how a query ended.

#include <vector>

#include "query/query_outcome.h"
#include "text/gbk_text.h"

namespace quenlit {

// In order: one line per page missing from a query that found rows or found
// nothing ("第2页未取到：…", "第3至5页未请求：…"), then, for a failed query,
// the reason in plain words. Empty when every page arrived and rows were
// found. Code page 936.
std::vector<Text> OutcomeNotes(const QueryOutcome& outcome);

}  // namespace quenlit
