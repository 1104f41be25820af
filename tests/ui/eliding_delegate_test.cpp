// The list's cells look the same whether their whole text or only the part
// the delegate lays out is painted.

#include "ui/eliding_delegate.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <string>
#include <vector>

namespace quenlit {
namespace {

// The list painted with the whole text laid out, or with the eliding delegate.
QImage Painted(const QString& text, bool eliding) {
  QTreeWidget list;
  list.setColumnCount(2);
  list.setColumnWidth(0, 200);
  list.setColumnWidth(1, 270);
  list.resize(481, 120);
  // Owned by the list: the view does not own its delegate.
  list.setItemDelegate(eliding ? new ElidingDelegate(&list) : new QStyledItemDelegate(&list));
  new QTreeWidgetItem(&list, {text, QStringLiteral("短") + text});  // owned by the list
  return list.viewport()->grab().toImage();
}

TEST(ElidingDelegate, CellsLookAsWithTheWholeTextLaidOut) {
  const QString cjk = QString::fromUtf8("中文标题，带有很多文字");
  const QString emoji = QString::fromUtf8("😀");
  const std::vector<std::pair<const char*, QString>> cases = {
      {"short", QStringLiteral("short title")},
      {"long ASCII", QString(4096, QLatin1Char('x')) + QString::fromUtf8("…")},
      {"long CJK", cjk.repeated(400)},
      {"mixed widths", QStringLiteral("iiii WWWW ").repeated(300)},
      {"characters outside the BMP at every cut", emoji.repeated(2000)},
      {"zero-width characters first", QString(3000, QChar(0x200B)) + cjk.repeated(50)},
      {"narrow then wide", QString(20, QLatin1Char('.')) + cjk.repeated(300)},
  };
  for (const auto& [name, text] : cases) {
    const QImage whole = Painted(text, false);
    const QImage part = Painted(text, true);
    EXPECT_EQ(whole, part) << name;
  }
}

TEST(ElidingDelegate, PrefixIsWiderThanTheCellOrTheWholeText) {
  const QFontMetrics metrics{QFont()};
  const QString lines = QString(5000, QLatin1Char('m'));
  const QString cut = OverflowingPrefix(lines, metrics, 300);
  EXPECT_LT(cut.size(), lines.size());
  EXPECT_GT(metrics.horizontalAdvance(cut), 300);
  EXPECT_TRUE(lines.startsWith(cut));

  const QString invisible = QString(5000, QChar(0x200B));
  EXPECT_EQ(OverflowingPrefix(invisible, metrics, 300), invisible);
  EXPECT_EQ(OverflowingPrefix(QStringLiteral("abc"), metrics, 300), QStringLiteral("abc"));
}

}  // namespace
}  // namespace quenlit
