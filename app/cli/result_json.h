#pragma once
// A result row as one line of JSON.

#include <optional>
#include <string>

#include "cli/result_row.h"

namespace quenlit {

// {"row": R, "title": ..., "abstract": ..., "question": ..., "answer": ...,
//  "address": ...} on one line, texts converted to UTF-8, missing elements as
// null. With `withOpen`, "open" follows: `open`, or null.
std::string ResultJson(const ResultRow& row, bool withOpen = false,
                       const std::optional<Text>& open = std::nullopt);

}  // namespace quenlit
