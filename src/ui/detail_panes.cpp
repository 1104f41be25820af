#include "ui/detail_panes.h"

#include "query/rich_text.h"
#include "ui/control_names.h"

namespace quenlit {

void ShowRichText(const Text& text, Controls& controls, std::string_view richTextBox) {
  controls.SetRichText(richTextBox, Text());
  controls.SetRichText(richTextBox, ColouredRtf(text));
}

void ShowResult(const Result* result, Controls& controls) {
  const Text question = result != nullptr ? result->question : Text();
  const Text answer = result != nullptr ? result->answer.value_or(Text()) : Text();
  ShowRichText("#0" + question, controls, names::kQuestionPane);
  ShowRichText("#0" + answer, controls, names::kAnswerPane);
}

}  // namespace quenlit
