#include "query/group_text.h"

#include "query/html_to_text.h"
#include "query/multi_replace.h"

namespace quenlit {
namespace {

Text Shown(const Text& text, const SourceTraits& traits) {
  return traits.htmlTexts ? HtmlToText(text) : text;
}

// Markup keeps its character references for HtmlToText to decode.
Text DetailMarksFor(std::string_view group, const SourceTraits& traits) {
  return traits.htmlTexts ? WebDetailMarks(group) : DetailMarks(group);
}

Text AbstractSpaces(std::string_view text, const SourceTraits& traits) {
  return traits.dropsDateSpan ? AbstractCleanup(text) : SpaceCleanup(text);
}

}  // namespace

Text TitleCell(std::string_view group, const SourceTraits& traits) {
  return Shown(SpaceCleanup(ListMarks(group)), traits);
}

Text QuestionText(std::string_view group, const SourceTraits& traits) {
  return Shown(SpaceCleanup(DetailMarksFor(group, traits)), traits);
}

Text AbstractCell(std::string_view group, const SourceTraits& traits) {
  return Shown(AbstractSpaces(ListMarks(group), traits), traits);
}

Text AnswerCell(std::string_view group, const SourceTraits& traits) {
  return Shown(AbstractSpaces(AnswerListMarks(group), traits), traits);
}

Text AnswerText(std::string_view group, const SourceTraits& traits) {
  return Shown(AbstractSpaces(DetailMarksFor(group, traits), traits), traits);
}

}  // namespace quenlit
