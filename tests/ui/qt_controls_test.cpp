#include "platform/qt/qt_controls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>

#include "platform/qt/readable_colour.h"
#include "query/rich_text.h"
#include "text/encoding.h"

namespace quenlit {
namespace {

template <typename Widget>
Widget* Add(QWidget& parent, const char* name) {
  auto* widget = new Widget(&parent);
  widget->setObjectName(QString::fromUtf8(name));
  return widget;
}

class QtControlsTest : public ::testing::Test {
 protected:
  QtControlsTest() {
    edit = Add<QLineEdit>(window, "编辑框1");
    tips = Add<QPlainTextEdit>(window, "编辑框4");
    combo = Add<QComboBox>(window, "组合框1");
    list = Add<QListWidget>(window, "列表框1");
    view = Add<QTreeWidget>(window, "超级列表框1");
    view->setColumnCount(2);
    rich = Add<QTextEdit>(window, "编辑框2");
    button = Add<QPushButton>(window, "按钮1");
    label = Add<QLabel>(window, "标签1");
    auto* group = new QWidget(&window);  // controls may sit deeper than the window's children
    radio1 = Add<QRadioButton>(*group, "单选框1");
    radio2 = Add<QRadioButton>(*group, "单选框2");
    status = Add<QStatusBar>(window, "状态条1");
    for (int pane = 0; pane < 2; ++pane) {
      auto* paneLabel = new QLabel(status);
      paneLabel->setProperty("pane", pane);
      status->addWidget(paneLabel);
    }
    window.resize(400, 300);
    window.show();
    controls = std::make_unique<QtControls>(window);
  }

  QWidget window;
  QLineEdit* edit;
  QPlainTextEdit* tips;
  QComboBox* combo;
  QListWidget* list;
  QTreeWidget* view;
  QTextEdit* rich;
  QPushButton* button;
  QLabel* label;
  QRadioButton* radio1;
  QRadioButton* radio2;
  QStatusBar* status;
  std::unique_ptr<QtControls> controls;
};

Text Gbk(const char* utf8) {
  return Utf8ToAnsi(utf8);
}

TEST_F(QtControlsTest, TextOfEveryKindRoundTripsAsCodePage936) {
  const struct {
    const char* name;
    const char* written;  // UTF-8
  } cases[] = {
      {"编辑框1", "手机 套"},  {"编辑框4", "第一行\r\n\r\n第三行"},
      {"按钮1", "查询"},       {"标签1", "小提示之高级搜索："},
      {"单选框1", "加载单页"},
  };
  for (const auto& c : cases) {
    controls->SetText(c.name, Gbk(c.written));
    EXPECT_EQ(controls->GetText(c.name), Gbk(c.written)) << c.name;
  }
  EXPECT_EQ(edit->text(), QString::fromUtf8("手机 套"));
  EXPECT_EQ(tips->document()->blockCount(), 3);  // "\r\n" is one line break
  EXPECT_EQ(button->text(), QString::fromUtf8("查询"));
}

TEST_F(QtControlsTest, MissingControlsReadEmptyAndIgnoreWrites) {
  controls->SetText("无此控件", "x");
  controls->AddItem("无此控件", "x");
  controls->SetCell("无此控件", 0, 0, "x");
  controls->SetPaneText("无此控件", 0, "x");
  controls->SetRichText("无此控件", "x");
  EXPECT_EQ(controls->GetText("无此控件"), "");
  EXPECT_FALSE(controls->IsVisible("无此控件"));
  EXPECT_FALSE(controls->IsEnabled("无此控件"));
  EXPECT_FALSE(controls->IsChecked("无此控件"));
  EXPECT_EQ(controls->CurrentIndex("无此控件"), -1);
  EXPECT_EQ(controls->ItemCount("无此控件"), 0);
  EXPECT_EQ(controls->RowCount("无此控件"), 0);
  EXPECT_EQ(controls->InsertRow("无此控件"), -1);
  EXPECT_EQ(controls->Cell("无此控件", 0, 0), "");
  EXPECT_EQ(controls->PaneText("无此控件", 0), "");
  EXPECT_EQ(controls->RichText("无此控件"), "");
  // A name of the wrong kind reads empty too.
  EXPECT_EQ(controls->PaneText("编辑框1", 0), "");
  EXPECT_EQ(controls->Cell("列表框1", 0, 0), "");
}

TEST_F(QtControlsTest, WritesRaiseTextChangedAsTyping) {
  QSignalSpy changed(edit, &QLineEdit::textChanged);
  controls->SetText("编辑框1", "a");
  controls->SetText("编辑框1", "ab");
  EXPECT_EQ(changed.count(), 2);
}

TEST_F(QtControlsTest, ItemsRowsPanesAndStates) {
  controls->AddItem("组合框1", Gbk("百度经验"));
  controls->AddItem("组合框1", Gbk("百度知道"));
  controls->SetCurrentIndex("组合框1", 1);
  EXPECT_EQ(controls->CurrentIndex("组合框1"), 1);
  EXPECT_EQ(controls->GetText("组合框1"), Gbk("百度知道"));
  EXPECT_EQ(controls->ItemText("组合框1", 0), Gbk("百度经验"));
  EXPECT_EQ(controls->ItemText("组合框1", 2), "");

  controls->AddItem("列表框1", "one");
  controls->AddItem("列表框1", "two");
  EXPECT_EQ(controls->ItemCount("列表框1"), 2);
  EXPECT_EQ(controls->ItemText("列表框1", 1), "two");
  EXPECT_EQ(controls->ItemText("列表框1", -1), "");
  EXPECT_EQ(controls->CurrentIndex("列表框1"), -1);
  controls->SetCurrentIndex("列表框1", 1);
  EXPECT_EQ(controls->CurrentIndex("列表框1"), 1);
  controls->ClearItems("列表框1");
  EXPECT_EQ(controls->ItemCount("列表框1"), 0);

  EXPECT_EQ(controls->InsertRow("超级列表框1"), 0);
  EXPECT_EQ(controls->InsertRow("超级列表框1"), 1);
  controls->SetCell("超级列表框1", 1, 1, Gbk("回答"));
  controls->SetCell("超级列表框1", 5, 0, "nowhere");
  EXPECT_EQ(controls->RowCount("超级列表框1"), 2);
  EXPECT_EQ(controls->Cell("超级列表框1", 1, 1), Gbk("回答"));
  EXPECT_EQ(view->topLevelItem(1)->text(1), QString::fromUtf8("回答"));
  EXPECT_EQ(controls->CurrentIndex("超级列表框1"), -1);
  controls->SetCurrentIndex("超级列表框1", 0);
  EXPECT_EQ(controls->CurrentIndex("超级列表框1"), 0);
  EXPECT_TRUE(view->topLevelItem(0)->isSelected());
  controls->DeleteAllRows("超级列表框1");
  EXPECT_EQ(controls->RowCount("超级列表框1"), 0);
  EXPECT_EQ(view->columnCount(), 2);

  controls->SetPaneText("状态条1", 1, Gbk("正在获取内容页..."));
  EXPECT_EQ(controls->PaneText("状态条1", 1), Gbk("正在获取内容页..."));
  EXPECT_EQ(controls->PaneText("状态条1", 2), "");

  controls->SetVisible("列表框1", false);
  EXPECT_FALSE(controls->IsVisible("列表框1"));
  controls->SetVisible("列表框1", true);
  EXPECT_TRUE(controls->IsVisible("列表框1"));
  controls->SetEnabled("按钮1", false);
  EXPECT_FALSE(controls->IsEnabled("按钮1"));
  EXPECT_FALSE(button->isEnabled());

  controls->SetChecked("单选框1", true);
  EXPECT_TRUE(controls->IsChecked("单选框1"));
  controls->SetChecked("单选框2", true);  // one group: the other goes off
  EXPECT_FALSE(controls->IsChecked("单选框1"));
}

TEST_F(QtControlsTest, RichTextShowsTheDocumentAndKeepsIt) {
  QSignalSpy changed(rich, &QTextEdit::textChanged);
  const Text rtf = ColouredRtf(Gbk("#0问题：#6手机#0套"));
  controls->SetRichText("编辑框2", rtf);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(rich->toPlainText(), QString::fromUtf8("问题：手机套"));
  EXPECT_EQ(controls->RichText("编辑框2"), rtf);
  EXPECT_EQ(controls->GetText("编辑框2"), Gbk("问题：手机套"));
  controls->SetRichText("编辑框2", ColouredRtf(Gbk("#0回答：")));
  EXPECT_EQ(rich->toPlainText(), QString::fromUtf8("回答："));
}

TEST(ReadableColour, ContrastAsWcagDefinesIt) {
  EXPECT_NEAR(ContrastRatio(QColor(0, 0, 0), QColor(255, 255, 255)), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(QColor(255, 0, 0), QColor(255, 255, 255)), 4.0, 0.01);
  EXPECT_NEAR(ContrastRatio(QColor(30, 30, 30), QColor(30, 30, 30)), 1.0, 1e-9);
  EXPECT_EQ(ReadableOn(QColor(0, 0, 0), QColor(255, 255, 255)), QColor(0, 0, 0));  // kept
}

// The emphasis stays red and readable on light and dark bases alike.
TEST_F(QtControlsTest, TheRedEmphasisIsReadableOnEveryBase) {
  for (const QColor base : {QColor(255, 255, 255), QColor(240, 240, 240), QColor(128, 128, 128),
                            QColor(45, 45, 45), QColor(30, 30, 30), QColor(0, 0, 0)}) {
    QPalette palette = rich->palette();
    palette.setColor(QPalette::Base, base);
    rich->setPalette(palette);
    controls->SetRichText("编辑框2", ColouredRtf(Gbk("#0问题：#6手机#0套")));
    QColor emphasis;
    const QTextBlock block = rich->document()->begin();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().text() == QString::fromUtf8("手机")) {
        emphasis = it.fragment().charFormat().foreground().color();
      }
    }
    ASSERT_TRUE(emphasis.isValid()) << base.name().toStdString();
    EXPECT_GE(ContrastRatio(emphasis, base), kMinTextContrast) << base.name().toStdString();
    // As drawn: 8-bit channels.
    EXPECT_EQ(emphasis, QColor(emphasis.rgb())) << emphasis.name().toStdString();
    if (base.lightness() != 128) {  // mid grey: only black or white reach the ratio
      EXPECT_EQ(emphasis.hsvHue(), 0) << base.name().toStdString();
      EXPECT_GT(emphasis.red(), emphasis.green() + 60) << base.name().toStdString();
    }
    EXPECT_EQ(rich->toPlainText(), QString::fromUtf8("问题：手机套"));
  }
}

TEST_F(QtControlsTest, BusyCursorGoesWithTheNextMouseMove) {
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  controls->ShowBusyCursor();
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  controls->ShowBusyCursor();  // once is enough to restore
  QTest::mouseMove(&window, QPoint(10, 10));
  QTest::mouseMove(&window, QPoint(20, 20));
  EXPECT_TRUE(QTest::qWaitFor([] { return QGuiApplication::overrideCursor() == nullptr; }, 2000));
}

TEST_F(QtControlsTest, OpensOnlyWebAddresses) {
  std::vector<QUrl> opened;
  controls->SetAddressOpener([&](const QUrl& url) { opened.push_back(url); });
  for (const char* address :
       {"https://example.test/view/1.html", "HTTP://example.test/a?b=c", "file:///etc/passwd",
        "javascript:alert(1)", "", "https://", "/relative", "https://ex ample.test/"}) {
    controls->OpenAddress(address);
  }
  controls->OpenAddress(Gbk("https://example.test/s?wd=手机"));
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], QUrl("https://example.test/view/1.html"));
  EXPECT_EQ(opened[1].scheme(), "http");
  EXPECT_EQ(opened[2].query(QUrl::FullyDecoded), QString::fromUtf8("wd=手机"));
}

}  // namespace
}  // namespace quenlit
