#include "query/answer_cell.h"

#include "query/html_to_text.h"
#include "query/multi_replace.h"

namespace quenlit {

Text AnswerCell(std::string_view group, bool webSearch) {
  const Text marked = AnswerListMarks(group);
  return webSearch ? HtmlToText(AbstractCleanup(marked)) : SpaceCleanup(marked);
}

}  // namespace quenlit
