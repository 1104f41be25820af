#include "query/result_csv.h"

#include <vector>

#include "query/json_text.h"
#include "query/plain_text.h"
#include "text/encoding.h"
#include "text/utf8_reader.h"

namespace quenlit {
namespace {

std::string Record(const std::vector<std::string>& fields) {
  std::string record;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += ',';
    record += CsvField(fields[i]);
  }
  return record + "\r\n";
}

std::string Utf8OrEmpty(const std::optional<Text>& text) {
  return text ? AnsiToUtf8(*text) : std::string();
}

}  // namespace

std::string CsvField(std::string_view utf8) {
  std::string field;
  field.reserve(utf8.size());
  bool quote = false;
  while (!utf8.empty()) {
    const Utf8Char c = ReadUtf8Char(utf8);
    if (!c.valid) {
      AppendUtf8(field, c.code);
    } else {
      field.append(utf8.substr(0, c.size));
      if (c.code == '"') field += '"';
      quote = quote || c.code == '"' || c.code == ',' || c.code == '\r' || c.code == '\n';
    }
    utf8.remove_prefix(c.size);
  }
  return quote ? "\"" + field + "\"" : field;
}

std::string CsvHeader(bool withOpen, bool withSource) {
  std::vector<std::string> names = {"row"};
  if (withSource) names.push_back("source");
  for (const char* name : {"title", "abstract", "question", "answer", "address"}) {
    names.push_back(name);
  }
  if (withOpen) names.push_back("open");
  for (const char* name :
       {"text.title", "text.abstract", "text.question", "text.answer", "text.emphasis"}) {
    names.push_back(name);
  }
  return Record(names);
}

std::string ResultCsv(int row, const Result& result, bool withOpen, const std::optional<Text>& open,
                      const std::optional<std::string>& source) {
  std::vector<std::string> fields = {std::to_string(row)};
  if (source) fields.push_back(*source);
  fields.push_back(AnsiToUtf8(result.title));
  fields.push_back(AnsiToUtf8(result.abstract));
  fields.push_back(AnsiToUtf8(result.question));
  fields.push_back(Utf8OrEmpty(result.answer));
  fields.push_back(Utf8OrEmpty(result.address));
  if (withOpen) fields.push_back(Utf8OrEmpty(open));
  const PlainResult plain = PlainTexts(result);
  for (const Text* text : {&plain.title, &plain.abstract, &plain.question, &plain.answer}) {
    fields.push_back(AnsiToUtf8(*text));
  }
  std::vector<std::string> emphasis;
  for (const Text& word : plain.emphasis) emphasis.push_back(AnsiToUtf8(word));
  fields.push_back(JsonStringArray(emphasis));
  return Record(fields);
}

}  // namespace quenlit
