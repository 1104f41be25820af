#pragma once
// A source's layout run over page markup with libxml2's HTML parser and
// XPath 1.0: the nodes of one result and the texts picked out of each.
// Thread-safe; libxml2's messages are kept quiet on the calling thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "query/source_table.h"

namespace quenlit {

// What a layout picked out for one result, UTF-8. `title`, `abstract` and
// `answer` are markup (a node's content as markup, an attribute's or a
// string's value escaped as text); `address` is the plain string value.
// `answer` is absent when the layout has no answer expression.
struct LayoutPick {
  std::string title, abstract, address;
  std::optional<std::string> answer;
};

struct LayoutSelection {
  bool accepted = false;          // false when an expression does not compile
  int matches = 0;                // every result node with a title, those past `maxResults` too
  std::vector<LayoutPick> picks;  // the first `maxResults` of them, in page order
};

// Parses `utf8Page` (one or several pages one after another) as HTML and runs
// `layout` over it (its expressions code page 936): each node `results`
// selects, in document order, gives one pick unless its title is empty.
// Past its first 8 MB the page is not read (a page that dense in elements
// would hold a tree twenty times its size). Never fails on page text; an
// expression selecting nothing gives nothing.
LayoutSelection SelectByLayout(std::string_view utf8Page, const SourceLayout& layout,
                               int maxResults);

// The key ("results", "title", "abstract", "address", "answer") of the first
// expression of `layout` that libxml2 does not compile; nullopt when all do.
// An empty `answer` is no expression.
std::optional<std::string_view> RejectedLayoutKey(const SourceLayout& layout);

}  // namespace quenlit
