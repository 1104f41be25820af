#pragma once
// The chosen result in the two detail panes.

#include <string_view>

#include "platform/controls.h"
#include "query/result.h"
#include "text/gbk_text.h"

namespace quenlit {

// Replaces the content of `richTextBox` with ColouredRtf(text): first with
// the empty document, then with the new one.
void ShowRichText(const Text& text, Controls& controls, std::string_view richTextBox);

// "#0" and the result's question in "编辑框2", "#0" and its answer in
// "编辑框3", each cut as ShownText cuts; no result (or no answer) shows "#0"
// alone.
void ShowResult(const Result* result, Controls& controls);

// "问题：" and "回答：" in the panes, as the window opens.
void ClearDetailPanes(Controls& controls);

}  // namespace quenlit
