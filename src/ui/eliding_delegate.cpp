#include "ui/eliding_delegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <algorithm>

namespace quenlit {

QString OverflowingPrefix(const QString& text, const QFontMetrics& metrics, int width) {
  // Twice what fits at the average width, and more than a line of the
  // narrowest characters is unlikely to need; what is measured decides.
  const qsizetype guess =
      2 * static_cast<qsizetype>(std::max(width, 0) / std::max(metrics.averageCharWidth(), 1)) + 16;
  if (text.size() <= guess) return text;
  qsizetype cut = guess;
  if (text.at(cut - 1).isHighSurrogate()) ++cut;  // never half a character
  const QString prefix = text.left(cut);
  // Zero-width and very narrow characters may leave the prefix inside the
  // cell: the whole text is laid out then, as without the delegate.
  return metrics.horizontalAdvance(prefix) > width ? prefix : text;
}

void ElidingDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  QStyleOptionViewItem shown = option;
  initStyleOption(&shown, index);
  shown.text = OverflowingPrefix(shown.text, shown.fontMetrics, shown.rect.width());
  const QWidget* widget = shown.widget;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &shown, painter, widget);
}

}  // namespace quenlit
