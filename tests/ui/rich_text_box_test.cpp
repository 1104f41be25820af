#include "platform/qt/rich_text_box.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTextBlock>
#include <QTextEdit>

#include "platform/qt/readable_colour.h"
#include "query/rich_text.h"
#include "text/encoding.h"

namespace quenlit {
namespace {

Text Gbk(const char* utf8) {
  return Utf8ToAnsi(utf8);
}

// The colour of the run of `box` whose text is `run`; invalid when none is.
QColor RunColour(const QTextEdit& box, const QString& run) {
  for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().text() == run) return it.fragment().charFormat().foreground().color();
    }
  }
  return {};
}

TEST(RichTextBox, ReplacesTheWholeDocumentInOneEdit) {
  QTextEdit box;
  QSignalSpy changed(&box, &QTextEdit::textChanged);
  ShowRtf(box, ColouredRtf(Gbk("#0问题：#6手机#0套")));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(box.toPlainText(), QString::fromUtf8("问题：手机套"));
  ShowRtf(box, ColouredRtf(Gbk("#0回答：")));
  EXPECT_EQ(changed.count(), 2);
  EXPECT_EQ(box.toPlainText(), QString::fromUtf8("回答："));
}

TEST(ReadableColour, ContrastAsWcagDefinesIt) {
  EXPECT_NEAR(ContrastRatio(QColor(0, 0, 0), QColor(255, 255, 255)), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(QColor(255, 0, 0), QColor(255, 255, 255)), 4.0, 0.01);
  EXPECT_NEAR(ContrastRatio(QColor(30, 30, 30), QColor(30, 30, 30)), 1.0, 1e-9);
  EXPECT_EQ(ReadableOn(QColor(0, 0, 0), QColor(255, 255, 255)), QColor(0, 0, 0));  // kept
}

// The emphasis stays red and readable on light and dark bases alike.
TEST(RichTextBox, TheRedEmphasisIsReadableOnEveryBase) {
  QTextEdit box;
  for (const QColor base : {QColor(255, 255, 255), QColor(240, 240, 240), QColor(128, 128, 128),
                            QColor(45, 45, 45), QColor(30, 30, 30), QColor(0, 0, 0)}) {
    QPalette palette = box.palette();
    palette.setColor(QPalette::Base, base);
    box.setPalette(palette);
    ShowRtf(box, ColouredRtf(Gbk("#0问题：#6手机#0套")));
    const QColor emphasis = RunColour(box, QString::fromUtf8("手机"));
    ASSERT_TRUE(emphasis.isValid()) << base.name().toStdString();
    EXPECT_GE(ContrastRatio(emphasis, base), kMinTextContrast) << base.name().toStdString();
    // As drawn: 8-bit channels.
    EXPECT_EQ(emphasis, QColor(emphasis.rgb())) << emphasis.name().toStdString();
    if (base.lightness() != 128) {  // mid grey: only black or white reach the ratio
      EXPECT_EQ(emphasis.hsvHue(), 0) << base.name().toStdString();
      EXPECT_GT(emphasis.red(), emphasis.green() + 60) << base.name().toStdString();
    }
    EXPECT_EQ(box.toPlainText(), QString::fromUtf8("问题：手机套"));
  }
}

}  // namespace
}  // namespace quenlit
