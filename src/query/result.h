#pragma once
// One result of a query, as the list shows it and as the detail panes and
// "查看原文" use it. Every text is code page 936.

#include <optional>

#include "text/gbk_text.h"

namespace quenlit {

struct Result {
  Text title;     // the list's first column
  Text abstract;  // the list's second column
  Text question;  // the title colour-marked for the detail pane
  // The abstract colour-marked for the detail pane; none when the abstract
  // stage failed.
  std::optional<Text> answer;
  // The page's address; none when the address stage found none for this row.
  std::optional<Text> address;
  // The address is the page itself, not a redirect link: it opens as it is
  // even for a source whose links are resolved (a web search card's target).
  bool addressOpensAsIs = false;

  bool operator==(const Result&) const = default;
};

}  // namespace quenlit
