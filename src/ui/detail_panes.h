#pragma once
// The chosen result in the two detail panes, as coloured rich text.

#include <QTextEdit>

#include "query/result.h"

namespace quenlit {

// "#0" and the result's question in `question`, "#0" and its answer in
// `answer`, each cut as ShownText cuts and shown through ColouredRtf; no
// result (or no answer) shows "#0" alone.
void ShowResult(const Result* result, QTextEdit& question, QTextEdit& answer);

// "问题：" and "回答：" in the panes, as the window opens.
void ClearDetailPanes(QTextEdit& question, QTextEdit& answer);

}  // namespace quenlit
