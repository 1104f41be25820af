#pragma once
// How each of the three extraction stages compiles its pattern: one place
// for the stages that run them and the sources file that checks them.

#include "text/regex_object.h"

namespace quenlit {

enum class PatternStage { kQuestion, kAnswer, kAddress };

// The address stage reads "#引号" as a double quote (its patterns quote
// attribute values) and lets "^" and "$" match only at the text's ends; the
// others match them at every line.
constexpr RegexOptions StagePatternOptions(PatternStage stage) {
  const bool address = stage == PatternStage::kAddress;
  return {.multiline = !address, .quoteMarker = address};
}

}  // namespace quenlit
