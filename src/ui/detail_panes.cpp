#include "ui/detail_panes.h"

#include "query/rich_text.h"
#include "text/encoding.h"
#include "ui/control_names.h"
#include "ui/shown_text.h"

namespace quenlit {

void ShowRichText(const Text& text, Controls& controls, std::string_view richTextBox) {
  controls.SetRichText(richTextBox, Text());
  controls.SetRichText(richTextBox, ColouredRtf(text));
}

void ShowResult(const Result* result, Controls& controls) {
  const Text question = result != nullptr ? ShownText(result->question, true) : Text();
  const Text answer = result != nullptr ? ShownText(result->answer.value_or(Text()), true) : Text();
  ShowRichText("#0" + question, controls, names::kQuestionPane);
  ShowRichText("#0" + answer, controls, names::kAnswerPane);
}

void ClearDetailPanes(Controls& controls) {
  controls.SetRichText(names::kQuestionPane, ColouredRtf("#0" + Utf8ToAnsi("问题：")));
  controls.SetRichText(names::kAnswerPane, ColouredRtf("#0" + Utf8ToAnsi("回答：")));
}

}  // namespace quenlit
