#include "platform/qt/rich_text_box.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/qt/readable_colour.h"
#include "platform/qt/rtf_reader.h"

namespace quenlit {

namespace {

// Every coloured run of `document` made readable on `base`.
void KeepColoursReadable(QTextDocument& document, const QColor& base) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QBrush brush = fragment.charFormat().foreground();
      if (brush.style() == Qt::NoBrush) continue;
      const QColor readable = ReadableOn(brush.color(), base);
      if (readable == brush.color()) continue;
      QTextCursor run(&document);
      run.setPosition(fragment.position());
      run.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      QTextCharFormat format;
      format.setForeground(readable);
      run.mergeCharFormat(format);
    }
  }
}

}  // namespace

void ShowRtf(QTextEdit& box, const Text& rtf) {
  QTextCursor cursor(box.document());
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
  cursor.setBlockFormat(QTextBlockFormat());
  InsertRtf(cursor, rtf);
  KeepColoursReadable(*box.document(), box.palette().color(QPalette::Base));
  cursor.endEditBlock();
}

}  // namespace quenlit
