#pragma once
// A rich-text box showing an RTF document (code page 936) through the RTF
// reader, every colour made readable on the box's base colour (ReadableOn).
// User-interface thread only.

#include <QTextEdit>

#include "text/gbk_text.h"

namespace quenlit {

// Replaces the whole content of `box` with `rtf`, as one edit: the box
// reports one text change.
void ShowRtf(QTextEdit& box, const Text& rtf);

}  // namespace quenlit
