#include "cli/result_json.h"

#include "cli/json_text.h"
#include "query/plain_text.h"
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
  const PlainResult plain = PlainTexts(result);
  json += ", \"text\": {\"title\": " + JsonString(AnsiToUtf8(plain.title));
  json += ", \"abstract\": " + JsonString(AnsiToUtf8(plain.abstract));
  json += ", \"question\": " + JsonString(AnsiToUtf8(plain.question));
  json += ", \"answer\": " + JsonString(AnsiToUtf8(plain.answer));
  json += ", \"emphasis\": [";
  for (std::size_t i = 0; i < plain.emphasis.size(); ++i) {
    json += (i == 0 ? "" : ", ") + JsonString(AnsiToUtf8(plain.emphasis[i]));
  }
  return json + "]}}";
}

}  // namespace quenlit
