#pragma once
// One query, start to end, on the calling (worker) thread: fetch the source's
// result pages, join them, convert them to code page 936 where the source
// sends UTF-8, run the extraction stages, and tell `events` what the user is
// to see.

#include <stop_token>

#include "query/query_events.h"
#include "query/result_store.h"
#include "query/search_request.h"
#include "text/gbk_text.h"

namespace quenlit {

// Runs `request`, publishing its results to `store` before the events that
// show them. Stops between steps once `stop` is requested, with no further
// event.
void RunQuery(const SearchRequest& request, QueryEvents& events, ResultStore& store,
              std::stop_token stop = {});

}  // namespace quenlit
