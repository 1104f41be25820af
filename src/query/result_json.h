#pragma once
// A result as one line of JSON.

#include <optional>
#include <string>

#include "query/result.h"

namespace quenlit {

// {"row": R, "title": ..., "abstract": ..., "question": ..., "answer": ...,
//  "address": ...} on one line for `result` in row `row` (0-based), texts
// converted to UTF-8, a missing answer or address as null. With `source`
// (UTF-8), "source" follows "row". With `withOpen`, "open" follows the
// address: `open`, or null. Last comes "text": {"title", "abstract",
// "question", "answer", "emphasis": [...]}, the site's texts without marks
// (PlainTexts).
std::string ResultJson(int row, const Result& result, bool withOpen = false,
                       const std::optional<Text>& open = std::nullopt,
                       const std::optional<std::string>& source = std::nullopt);

}  // namespace quenlit
