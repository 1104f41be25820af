#pragma once
// Paints list cells whose texts may be kilobytes long. A cell shows one line
// elided at its right edge; laying out the whole text only to cut it there
// costs a paint tens of milliseconds, so only a part that surely overflows
// the cell is laid out. The same text shows; only a line whose hidden part
// alone needs a taller font (say, dots and then Chinese far past the edge)
// may sit a pixel higher, as the visible part alone would.

#include <QStyledItemDelegate>

namespace quenlit {

class ElidingDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

// `text` cut to a prefix wider than `width` pixels in `metrics`, or `text`
// itself when it is short or no such prefix is found cheaply.
QString OverflowingPrefix(const QString& text, const QFontMetrics& metrics, int width);

}  // namespace quenlit
