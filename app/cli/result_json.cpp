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

std::string ResultJson(int row, const Result& result, bool withOpen,
                       const std::optional<Text>& open) {
  std::string json = "{\"row\": " + std::to_string(row);
  json += ", \"title\": " + JsonString(AnsiToUtf8(result.title));
  json += ", \"abstract\": " + JsonString(AnsiToUtf8(result.abstract));
  json += ", \"question\": " + JsonString(AnsiToUtf8(result.question));
  json += ", \"answer\": " + JsonStringOrNull(Utf8(result.answer));
  json += ", \"address\": " + JsonStringOrNull(Utf8(result.address));
  if (withOpen) json += ", \"open\": " + JsonStringOrNull(Utf8(open));
  return json + "}";
}

}  // namespace quenlit
