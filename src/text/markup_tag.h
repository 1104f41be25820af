#pragma once
// Start tags read out of raw HTML of any encoding that keeps ASCII as it is
// (UTF-8, code page 936): just enough for <meta> declarations, without a
// full parser. Pure and thread-safe.

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace quenlit {

struct MarkupTag {
  std::size_t begin = std::string_view::npos;  // offset of "<"; npos: no tag found
  std::size_t end = std::string_view::npos;    // offset just past ">"
  // Name and value of each attribute in order, views into the text; a bare
  // name has an empty value. Quotes around a value are not part of it.
  std::vector<std::pair<std::string_view, std::string_view>> attributes;

  bool Found() const { return begin != std::string_view::npos; }
  // The first attribute of that name (ASCII letters without case); nullopt when absent.
  std::optional<std::string_view> Attribute(std::string_view name) const;
};

// The first whole start tag <`name` …> (name in any letter case, followed by
// white space, "/" or ">") at or after `from` in `text`. Values may be quoted
// with " or ' (a ">" inside quotes belongs to the value) or bare. A tag cut
// off by the end of `text` (an open quote, no ">") is not found, nor any after it.
MarkupTag NextTag(std::string_view text, std::string_view name, std::size_t from = 0);

}  // namespace quenlit
