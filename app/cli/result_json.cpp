#include "cli/result_json.h"

#include "cli/json_text.h"
#include "text/encoding.h"

namespace quenlit {
namespace {

std::optional<std::string> Utf8(const std::optional<Text>& text) {
  if (!text) return std::nullopt;
  return AnsiToUtf8(*text);
}

}  // namespace

std::string ResultJson(const ResultRow& row, bool withOpen, const std::optional<Text>& open) {
  std::string json = "{\"row\": " + std::to_string(row.row);
  json += ", \"title\": " + JsonString(AnsiToUtf8(row.title));
  json += ", \"abstract\": " + JsonString(AnsiToUtf8(row.abstract));
  json += ", \"question\": " + JsonStringOrNull(Utf8(row.question));
  json += ", \"answer\": " + JsonStringOrNull(Utf8(row.answer));
  json += ", \"address\": " + JsonStringOrNull(Utf8(row.address));
  if (withOpen) json += ", \"open\": " + JsonStringOrNull(Utf8(open));
  return json + "}";
}

}  // namespace quenlit
