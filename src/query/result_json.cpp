/*
 * Writes one search result as a single-line JSON object by appending its members in a fixed order,
 * each of the result's texts converted to UTF-8 before it is escaped. The fields as the result
 * holds them come first, then a nested object with their plain versions from PlainTexts.
 */
#include "query/result_json.h"

#include "query/json_text.h"
#include "query/plain_text.h"
#include "text/encoding.h"

namespace quenlit {
namespace {

// Keeps a missing value missing, so that JsonStringOrNull writes null for it and not an empty
// string.
std::optional<std::string> Utf8(const std::optional<Text>& text) {
  if (!text) return std::nullopt;
  return AnsiToUtf8(*text);
}

}  // namespace

std::string ResultJson(int row, const Result& result, bool withOpen,
                       const std::optional<Text>& open, const std::optional<std::string>& source) {
  std::string json = "{\"row\": " + std::to_string(row);
  if (source) json += ", \"source\": " + JsonString(*source);
  json += ", \"title\": " + JsonString(AnsiToUtf8(result.title));
  json += ", \"abstract\": " + JsonString(AnsiToUtf8(result.abstract));
  json += ", \"question\": " + JsonString(AnsiToUtf8(result.question));
  json += ", \"answer\": " + JsonStringOrNull(Utf8(result.answer));
  json += ", \"address\": " + JsonStringOrNull(Utf8(result.address));
  if (withOpen) json += ", \"open\": " + JsonStringOrNull(Utf8(open));
  const PlainResult plain = PlainTexts(result);
  json += ", \"text\": {\"title\": " + JsonString(AnsiToUtf8(plain.title));
  json += ", \"abstract\": " + JsonString(AnsiToUtf8(plain.abstract));
  json += ", \"question\": " + JsonString(AnsiToUtf8(plain.question));
  json += ", \"answer\": " + JsonString(AnsiToUtf8(plain.answer));
  std::vector<std::string> emphasis;
  for (const Text& word : plain.emphasis) emphasis.push_back(AnsiToUtf8(word));
  // The two braces close "text" and then the record; no line end is added.
  return json + ", \"emphasis\": " + JsonStringArray(emphasis) + "}}";
}

}  // namespace quenlit
