#include "ui/detail_panes.h"

#include "platform/qt/rich_text_box.h"
#include "query/rich_text.h"
#include "text/encoding.h"
#include "ui/shown_text.h"

namespace quenlit {

void ShowResult(const Result* result, QTextEdit& question, QTextEdit& answer) {
  const Text questionText = result != nullptr ? ShownText(result->question, true) : Text();
  const Text answerText =
      result != nullptr ? ShownText(result->answer.value_or(Text()), true) : Text();
  ShowRtf(question, ColouredRtf("#0" + questionText));
  ShowRtf(answer, ColouredRtf("#0" + answerText));
}

void ClearDetailPanes(QTextEdit& question, QTextEdit& answer) {
  ShowRtf(question, ColouredRtf("#0" + Utf8ToAnsi("问题：")));
  ShowRtf(answer, ColouredRtf("#0" + Utf8ToAnsi("回答：")));
}

}  // namespace quenlit
