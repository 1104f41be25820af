#pragma once
// One query, start to end, on the calling (worker) thread: fetch the source's
// result pages, join them, convert them to code page 936 where the source
// sends UTF-8, run the extraction stages, and tell `events` what the user is
// to see.

#include <stop_token>
#include <string_view>

#include "query/query_events.h"
#include "query/result_store.h"
#include "query/search_request.h"
#include "text/gbk_text.h"

namespace quenlit {

// The address of page `page` (1-based) of a search: `searchAddress`, the
// keyword in the source's form (kUtf8Percent: its UTF-8 percent-encoded with
// A-Z a-z 0-9 "-" "." kept; kAsTyped: as KeywordInAddress gives it), and from
// page 2 on "&pn=" with (page - 1) times the page step.
Text PageAddress(std::string_view searchAddress, std::string_view keyword,
                 const SourceTraits& traits, int page);

// Runs `request`, publishing its results to `store` before the events that
// show them. Stops between steps once `stop` is requested, with no further
// event.
void RunQuery(const SearchRequest& request, QueryEvents& events, ResultStore& store,
              std::stop_token stop = {});

}  // namespace quenlit
