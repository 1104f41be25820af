#pragma once
// Results as CSV records (RFC 4180): the fields of ResultJson, one record
// per result, for the command line's --csv and the window's export. Pure and
// thread-safe; UTF-8 out.

#include <optional>
#include <string>

#include "query/result.h"

namespace quenlit {

// The header record: row, [source,] title, abstract, question, answer,
// address, [open,] text.title, text.abstract, text.question, text.answer,
// text.emphasis; ended by CR LF.
std::string CsvHeader(bool withOpen, bool withSource);

// The record of `result` in row `row` (0-based), its fields as ResultJson
// gives them, in the header's order, ended by CR LF: a missing answer,
// address or open as an empty field; text.emphasis as a JSON array of
// strings. A field holding a comma, a quote, CR or LF is quoted, its quotes
// doubled; an invalid UTF-8 sequence becomes U+FFFD.
std::string ResultCsv(int row, const Result& result, bool withOpen = false,
                      const std::optional<Text>& open = std::nullopt,
                      const std::optional<std::string>& source = std::nullopt);

// `utf8` as one CSV field, quoted only where it has to be.
std::string CsvField(std::string_view utf8);

}  // namespace quenlit
