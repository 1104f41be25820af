#pragma once
// Text replacement in sets of pairs, and the fixed sets that clean the
// captured groups of result pages.

#include <span>
#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

struct ReplacePair {
  std::string_view from;
  std::string_view to;
};

// Applies the pairs in order, each replacing every occurrence of `from` in the
// text so far, letters compared without regard to case and two-byte characters
// stepped over whole. A pair with an empty `from` changes nothing.
Text MultiReplace(std::string_view text, std::span<const ReplacePair> pairs);

// Emphasis as "[" and "]" for list cells of titles.
Text ListMarks(std::string_view text);
// Emphasis as the colour marks "#6" and "#0" for the detail panes, every "#"
// of the text itself doubled ("##", a literal "#" to ColouredRtf).
Text DetailMarks(std::string_view text);
// DetailMarks for markup that HtmlToText reads next: character references
// stay for it to decode, except those of "#" ("&#35;", "&#x23;", "&num;"),
// which become "##".
Text WebDetailMarks(std::string_view html);
// Emphasis as "『" and "』" for list cells of abstracts.
Text AnswerListMarks(std::string_view text);
// "&nbsp;" as a space.
Text SpaceCleanup(std::string_view text);
// "&nbsp;" as a space, the web search's date span removed: every "</span>"
// and every "<span ...>" tag whose text names its class
// "newTimeFactor_before_abs", whatever else the tag holds.
Text AbstractCleanup(std::string_view text);
// Emphasis tags removed, for progress texts.
Text StatusCleanup(std::string_view text);

}  // namespace quenlit
