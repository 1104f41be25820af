#pragma once
// A result's texts without any of the marks the program adds: what the site
// wrote, and which words it emphasised. Pure and thread-safe; code page 936.

#include <vector>

#include "query/result.h"
#include "text/gbk_text.h"

namespace quenlit {

struct UnmarkedText {
  Text text;                     // the colour marks taken out, "##" as "#"
  std::vector<Text> emphasised;  // each red run ("#6" up to the next mark), in order
};

// Reads colour-marked text as the detail panes do ("#6" red, "#" and any
// other byte the default colour, "##" a literal "#"); a "#" at the very end
// is no text.
UnmarkedText Unmarked(std::string_view colourMarked);

struct PlainResult {
  Text title;     // the site's title (the list's "[ ]" marks not added)
  Text abstract;  // the site's abstract ("『』" not added); "" when none was read
  Text question;  // as title: the question the detail pane shows, unmarked
  Text answer;    // the answer the detail pane shows, unmarked; "" when none
  // The emphasised words of the question, then of the answer, each once.
  std::vector<Text> emphasis;
};

PlainResult PlainTexts(const Result& result);

}  // namespace quenlit
