/*
 * Finds a named start tag by testing each "<", then collects its attributes in one forward pass.
 * ReadAttributes sets `end` only on reaching the closing ">", and NextTag takes an unset `end` as
 * a cut-off tag. Names and values are views, so the text must outlive the MarkupTag.
 */
#include "text/markup_tag.h"

#include "text/ascii_search.h"

namespace quenlit {
namespace {

// Reads the attributes from `at` (just past the tag name) into `tag`.
void ReadAttributes(std::string_view text, std::size_t at, MarkupTag& tag) {
  while (at < text.size()) {
    while (at < text.size() && (IsAsciiSpace(text[at]) || text[at] == '/')) ++at;
    if (at >= text.size()) return;
    if (text[at] == '>') {
      tag.end = at + 1;
      return;
    }
    // A stray "=" gives an empty name here, but the branch below steps over it, so the loop still
    // advances.
    const std::size_t nameStart = at;
    while (at < text.size() && !IsAsciiSpace(text[at]) && text[at] != '=' && text[at] != '>') ++at;
    const std::string_view name = text.substr(nameStart, at - nameStart);
    while (at < text.size() && IsAsciiSpace(text[at])) ++at;
    std::string_view value;
    if (at < text.size() && text[at] == '=') {
      ++at;
      while (at < text.size() && IsAsciiSpace(text[at])) ++at;
      if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
        const std::size_t close = text.find(text[at], at + 1);
        if (close == std::string_view::npos) return;
        value = text.substr(at + 1, close - at - 1);
        at = close + 1;
      } else {
        // "/" does not end a bare value, so content=text/html stays whole.
        const std::size_t valueStart = at;
        while (at < text.size() && !IsAsciiSpace(text[at]) && text[at] != '>') ++at;
        value = text.substr(valueStart, at - valueStart);
      }
    }
    tag.attributes.emplace_back(name, value);
  }
}

}  // namespace

std::optional<std::string_view> MarkupTag::Attribute(std::string_view name) const {
  for (const auto& [key, value] : attributes) {
    // A bare attribute yields an empty view, which callers can tell from nullopt.
    if (EqualsNoCase(key, name)) return value;
  }
  return std::nullopt;
}

MarkupTag NextTag(std::string_view text, std::string_view name, std::size_t from) {
  for (std::size_t at = from; (at = text.find('<', at)) != std::string_view::npos; ++at) {
    const std::size_t after = at + 1 + name.size();
    // The byte after the name must delimit it, or "<metadata>" would match "meta". The size test
    // comes first to keep text[after] in range.
    if (after >= text.size() || !EqualsNoCase(text.substr(at + 1, name.size()), name) ||
        !(IsAsciiSpace(text[after]) || text[after] == '/' || text[after] == '>')) {
      continue;
    }
    MarkupTag tag;
    ReadAttributes(text, after, tag);
    if (tag.end == std::string_view::npos) return {};
    tag.begin = at;
    return tag;
  }
  return {};
}

}  // namespace quenlit
