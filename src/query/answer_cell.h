#pragma once
// The abstract column of the result list as the answer stage writes it.

#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

// The cell for the answer pattern's group `group`: emphasis as "『" and "』"
// and "&nbsp;" as a space; for the web search, whose abstracts are markup,
// also the date span removed and the rest shown as HtmlToText shows it, so
// that no tag reaches the list.
Text AnswerCell(std::string_view group, bool webSearch);

}  // namespace quenlit
