#pragma once
// The request a front end starts from the source table it shows: data in,
// data out, whatever widgets or arguments the choices came from. Pure and
// thread-safe.

#include <span>

#include "query/search_request.h"
#include "query/source_table.h"
#include "text/gbk_text.h"

namespace quenlit {

// The request for row `source` of `table` (its cells, traits and layout),
// `pages` result pages and `keyword` (code page 936, as typed). A `source`
// outside the table gives source -1 and an empty row, which fetch nothing;
// `pages` and `keyword` are taken as given (the engine refuses what it cannot
// run).
SearchRequest SourceRequest(std::span<const SourceRow> table, int source, int pages, Text keyword);

}  // namespace quenlit
