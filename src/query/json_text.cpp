#include "query/json_text.h"

#include <cstdio>

#include "text/utf8_reader.h"

namespace quenlit {

std::string JsonString(std::string_view utf8) {
  std::string json = "\"";
  json.reserve(utf8.size() + 2);
  while (!utf8.empty()) {
    const Utf8Char c = ReadUtf8Char(utf8);
    utf8.remove_prefix(c.size);
    switch (c.code) {
      case '"':
        json += "\\\"";
        break;
      case '\\':
        json += "\\\\";
        break;
      case '\b':
        json += "\\b";
        break;
      case '\f':
        json += "\\f";
        break;
      case '\n':
        json += "\\n";
        break;
      case '\r':
        json += "\\r";
        break;
      case '\t':
        json += "\\t";
        break;
      default:
        if (c.code < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c.code));
          json += escaped;
        } else {
          AppendUtf8(json, c.code);
        }
    }
  }
  json += '"';
  return json;
}

std::string JsonStringOrNull(const std::optional<std::string>& utf8) {
  return utf8 ? JsonString(*utf8) : "null";
}

std::string JsonStringArray(const std::vector<std::string>& utf8) {
  std::string json = "[";
  for (std::size_t i = 0; i < utf8.size(); ++i) json += (i == 0 ? "" : ", ") + JsonString(utf8[i]);
  return json + "]";
}

}  // namespace quenlit
