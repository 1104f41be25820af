#include <algorithm>
#include <cstdio>

#include "query/source_keys.h"
#include "query/sources_file.h"
#include "text/encoding.h"

namespace quenlit {
namespace {

using namespace source_keys;

// A literal string takes patterns as written; a basic string with escapes
// carries what a literal one cannot: a quote mark or a control character.
std::string TomlString(std::string_view utf8) {
  bool literal = true;
  for (const unsigned char c : utf8) {
    if (c == '\'' || (c < 0x20 && c != '\t') || c == 0x7f) literal = false;
  }
  if (literal) return "'" + std::string(utf8) + "'";
  std::string quoted = "\"";
  for (const unsigned char c : utf8) {
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04X", c);
          quoted += escape;
        } else {
          quoted += static_cast<char>(c);
        }
    }
  }
  return quoted + "\"";
}

std::string Line(std::string_view key, std::string_view value) {
  return std::string(key) + " = " + std::string(value) + "\n";
}

std::string Flag(bool value) {
  return value ? "true" : "false";
}

}  // namespace

std::string SourcesFileText(std::span<const SourceRow> table, std::span<const SourceRow> builtIn) {
  std::string text =
      "# Quenlit's sources. Patterns are TOML literal strings ('...'): quotes and\n"
      "# backslashes in them are taken as written. A [source.layout] table\n"
      "# describes the results by XPath 1.0 expressions, alone or beside them.\n";
  for (const SourceRow& row : table) {
    text += "\n[[source]]\n";
    for (const TextKey& key : kTextKeys) {
      text += Line(key.key, TomlString(AnsiToUtf8(row.*key.cell)));
    }
    const SourceTraits& traits = row.traits;
    text += Line(kKeyword, TomlString(NameOf(kKeywordForms, traits.keywordForm)));
    text += Line(kPageEncoding, TomlString(NameOf(kPageEncodings, traits.pageEncoding)));
    text += Line(kRequest, TomlString(NameOf(kRequestRoutines, traits.request)));
    text += Line(kQuestionYieldsAll, Flag(traits.questionYieldsAll));
    text += Line(kResolveLinks, Flag(traits.resolvesLinks));
    text += Line(kPageStep, std::to_string(traits.pageStep));
    if (!row.timeRange.empty()) text += Line(kTimeRange, TomlString(AnsiToUtf8(row.timeRange)));
    if (!row.layout.results.empty()) {
      text += "[source." + std::string(kLayout) + "]\n";
      for (const LayoutKey& key : kLayoutKeys) {
        const Text& value = row.layout.*key.cell;
        if (key.required || !value.empty()) text += Line(key.key, TomlString(AnsiToUtf8(value)));
      }
    }
  }
  for (const SourceRow& row : builtIn) {
    if (std::ranges::find(table, row.name, &SourceRow::name) != table.end()) continue;
    text += "\n[[source]]\n";
    text += Line("name", TomlString(AnsiToUtf8(row.name)));
    text += Line(kEnabled, Flag(false));
  }
  return text;
}

}  // namespace quenlit
