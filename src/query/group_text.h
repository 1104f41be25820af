#pragma once
// The texts shown for a pattern's captured group, by the source's traits:
// emphasis marked for the list or the detail panes, "&nbsp;" as a space,
// with dropsDateSpan the date span's tags removed from abstracts and
// answers, and with htmlTexts the rest shown as HtmlToText shows it, so that
// no tag reaches the list. Pure; code page 936 in and out.

#include <string_view>

#include "query/source_table.h"
#include "text/gbk_text.h"

namespace quenlit {

// A title's list cell: emphasis as "[" and "]".
Text TitleCell(std::string_view group, const SourceTraits& traits);
// A title in the question pane: emphasis as the colour marks "#6" and "#0".
Text QuestionText(std::string_view group, const SourceTraits& traits);
// An abstract's list cell taken with the title: emphasis as "[" and "]".
Text AbstractCell(std::string_view group, const SourceTraits& traits);
// An abstract's list cell from the answer stage: emphasis as "『" and "』".
Text AnswerCell(std::string_view group, const SourceTraits& traits);
// An abstract in the answer pane: emphasis as the colour marks.
Text AnswerText(std::string_view group, const SourceTraits& traits);

}  // namespace quenlit
