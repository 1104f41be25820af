/*
 * Drives the real main window through Qt and checks its layout, opening contents, resizing,
 * closing and keyboard access. The fixture shows a new window for each test, with a close prompt
 * that agrees at once. Tests reach the controls either by object name or through the window's
 * Widgets() structure. Frame geometry is compared in screen coordinates and control geometry
 * relative to the parent, so a control inside a moving panel keeps its own place.
 */
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/qt/chinese_translations.h"
#include "query/source_table.h"
#include "text/encoding.h"
#include "ui/detail_panes.h"
#include "ui/opening_state.h"
#include "ui/sizing_rule.h"

namespace quenlit {
namespace {

// A string_view need not end in a null character, so the length is passed along.
QString Q(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() {
    // The usual prompt could open a modal box and block a test that closes its window.
    window.SetClosePrompt([](QWidget&) { return true; });
    window.show();
    // windowHandle() and the frame margins used by DragTo need a window that is on screen.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // Finds a control by its object name at any depth; null if there is none.
  QWidget* Control(std::string_view name) { return window.findChild<QWidget*>(Q(name)); }

  // A drag of the window's edges by the user: the window system sets the new
  // outer rectangle.
  void DragTo(const QRect& outer) {
    // QWindow::setGeometry takes the area inside the frame, so the margins come off the outer
    // rectangle first.
    window.windowHandle()->setGeometry(outer.marginsRemoved(window.windowHandle()->frameMargins()));
    // Lets the resize events arrive, and any correction the window makes to them.
    QTest::qWait(100);
  }

  MainWindow window;
};

TEST_F(MainWindowTest, ControlsSitWhereTheTableAndTheLayoutPutThem) {
  const int w = window.width();
  const int h = window.height();
  // The 7 pixels are the gaps: 2 left of the list, 3 between the list and the panel, and 2 right
  // of the panel.
  const int listWidth = w - 267 - 7;  // the result list fills what the panel leaves
  // The top bar is 484 wide and ends where the list ends, at 2 + listWidth.
  const int topBarLeft = 2 + listWidth - 484;
  const struct {
    std::string_view name;
    const char* kind;
    std::string_view parent;  // "" for the window
    QRect place;
  } table[] = {
      {"外形框2", "QFrame", "", {topBarLeft, 1, 484, 27}},
      {"组合框1", "QComboBox", "外形框2", {3, 2, 118, 25}},
      {"编辑框1", "QLineEdit", "外形框2", {121, 2, 283, 25}},
      {"按钮1", "QPushButton", "外形框2", {404, 2, 80, 25}},
      {"列表框1", "QListWidget", "", {topBarLeft + 121, 27, 283, 133}},
      {"超级列表框1", "QTreeWidget", "", {2, 29, listWidth, h - 55}},
      {"外形框1", "QFrame", "", {w - 267 - 2, 0, 267, h - 25}},
      {"编辑框2", "QTextEdit", "外形框1", {1, 3, 264, 44}},
      {"编辑框3", "QTextEdit", "外形框1", {1, 51, 264, 168}},
      {"超级按钮1", "QPushButton", "外形框1", {184, 194, 80, 24}},
      {"图片框1", "QFrame", "外形框1", {1, 222, 264, h - 222 - 26}},
      {"单选框1", "QRadioButton", "图片框1", {14, 2, 74, 24}},
      {"单选框2", "QRadioButton", "图片框1", {14, 21, 74, 24}},
      {"单选框3", "QRadioButton", "图片框1", {86, 2, 74, 24}},
      {"单选框4", "QRadioButton", "图片框1", {86, 21, 74, 24}},
      {"标签1", "QLabel", "图片框1", {12, 47, 216, 22}},
      {"编辑框4", "QPlainTextEdit", "图片框1", {7, 65, 248, h - 222 - 65 - 33}},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.name));
    QWidget* control = Control(row.name);
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(control->metaObject()->className(), row.kind);
    EXPECT_EQ(control->parentWidget(), row.parent.empty() ? &window : Control(row.parent));
    EXPECT_EQ(control->geometry(), row.place);
  }
  // The status bar's height is not fixed here, so only its bottom edge and width are checked.
  // QRect::bottom() is the last row inside, hence h - 1.
  QWidget* statusBar = Control("状态条1");
  ASSERT_NE(statusBar, nullptr);
  EXPECT_STREQ(statusBar->metaObject()->className(), "QStatusBar");
  EXPECT_EQ(statusBar->geometry().bottom(), h - 1);
  EXPECT_EQ(statusBar->width(), w);
}

TEST_F(MainWindowTest, OpensInItsOpeningState) {
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Quenlit  Beta2.0"));
  // The opening width is 2 pixels less than the 772 at which dragging stops.
  EXPECT_EQ(window.frameGeometry(), QRect(50, 50, 770, 496));
  const WindowControls& c = window.Widgets();

  ASSERT_EQ(c.sourceCombo->count(), 6);
  const char* sources[] = {"百度经验", "百度知道", "百度百科", "百度文库", "百度一下", "全部来源"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(c.sourceCombo->itemText(i), Q(sources[i]));
  EXPECT_EQ(c.sourceCombo->currentIndex(), 0);
  EXPECT_FALSE(c.sourceCombo->isEditable());
  EXPECT_TRUE(c.keywordBox->text().isEmpty());
  EXPECT_EQ(c.queryButton->text(), Q("查询"));
  EXPECT_TRUE(c.queryButton->isEnabled());
  EXPECT_TRUE(c.suggestionList->isHidden());
  EXPECT_EQ(c.suggestionList->count(), 0);

  EXPECT_EQ(c.resultList->headerItem()->text(0), Q("问题"));
  EXPECT_EQ(c.resultList->headerItem()->text(1), Q("回答"));
  EXPECT_TRUE(c.resultList->isColumnHidden(kSourceColumn));  // shown for every source at once
  EXPECT_EQ(c.resultList->columnWidth(0), 200);
  // The abstracts' column reaches the list's right edge, now and when wider.
  EXPECT_GE(c.resultList->columnWidth(1), 270);
  EXPECT_EQ(c.resultList->columnWidth(0) + c.resultList->columnWidth(1),
            c.resultList->viewport()->width());
  EXPECT_EQ(c.resultList->topLevelItemCount(), 0);

  for (auto [pane, text] :
       {std::pair{c.questionPane, "问题："}, std::pair{c.answerPane, "回答："}}) {
    EXPECT_EQ(pane->toPlainText(), Q(text));
    const QTextBlock block = pane->document()->begin();
    // The font is read from the text's own format, which can differ from the font of the widget.
    const QTextCharFormat format = block.begin().fragment().charFormat();
    EXPECT_EQ(format.fontFamilies().toStringList().value(0), Q("宋体"));
    EXPECT_DOUBLE_EQ(format.fontPointSize(), 9.0);
  }
  EXPECT_EQ(c.viewOriginalButton->text(), Q("查看原文"));

  const char* captions[] = {"加载单页", "加载双页", "加载三页", "加载五页"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(c.pageRadios[i]->text(), Q(captions[i]));
    // Two pages is the opening choice, which the request test below relies on.
    EXPECT_EQ(c.pageRadios[i]->isChecked(), i == 1);
  }
  EXPECT_EQ(c.tipsLabel->text(), Q("小提示之高级搜索："));
  const QStringList tips = c.tipsBox->toPlainText().split('\n');
  ASSERT_EQ(tips.size(), 22);
  EXPECT_EQ(tips[0], Q("intitle——把搜索范围限定在网页标题中"));
  EXPECT_EQ(tips[16], Q("精确匹配、加减号、通配符"));
  EXPECT_EQ(c.tipsBox->palette().color(QPalette::Text), QColor(0, 128, 0));
  EXPECT_EQ(c.tipsBox->palette().color(QPalette::Base), QColor(Qt::white));

  const QList<QLabel*> panes = c.statusBar->findChildren<QLabel*>();
  ASSERT_EQ(panes.size(), 2);
  EXPECT_EQ(panes[0], c.statePane);
  EXPECT_EQ(panes[1], c.progressPane);
  EXPECT_EQ(c.statePane->text(), Q("状态："));
  EXPECT_EQ(c.progressPane->text(), "");
  EXPECT_EQ(panes[0]->width(), 100);
  // The panes add up to 812 pixels, more than the window's 770, so the second runs past the right
  // edge.
  EXPECT_EQ(panes[1]->width(), 712);
  EXPECT_EQ(window.font().families().value(0), Q("宋体"));
}

// The click's request is the row picked in the source box, the checked page
// count and the keyword, as the controls show them then.
TEST_F(MainWindowTest, TheRequestIsThePickedRowThePagesAndTheKeyword) {
  const WindowControls& c = window.Widgets();
  const auto table = SourceTable();
  c.keywordBox->setText(Q("手机"));
  // The picks go up, back down and to the same row twice, so a request that kept an earlier row
  // would show.
  for (int pick : {2, 0, 4, 4, 1}) {
    c.sourceCombo->setCurrentIndex(pick);
    // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the test
    // emits it.
    emit c.sourceCombo->activated(pick);
    const SearchRequest request = ShownRequest(c, window.Sources());
    EXPECT_EQ(request.source, pick);
    EXPECT_EQ(request.row, table[pick]) << pick;
    EXPECT_EQ(request.keyword, Utf8ToAnsi("手机"));
    EXPECT_EQ(request.pages, 2);
  }
  // The second button is already checked, so it comes last; that way each click changes the
  // choice.
  for (std::size_t i : {3u, 0u, 2u, 1u}) {
    c.pageRadios[i]->click();
    EXPECT_EQ(ShownRequest(c, window.Sources()).pages, kPageRadioCounts[i]) << i;
  }
  c.keywordBox->clear();
  EXPECT_EQ(ShownRequest(c, window.Sources()).keyword, "");
}

// The first problem is shown in full and the rest only as a number, so three problems read as the
// first and "2 more". A single one gets no suffix.
TEST(SourcesProblemText, TheFirstProblemAndHowManyMore) {
  const struct {
    std::vector<std::string> problems;
    std::string shown;
  } cases[] = {
      {{}, ""},
      {{"甲"}, "甲"},
      {{"甲", "乙"}, "甲（另有1个问题）"},
      {{"甲", "乙", "丙"}, "甲（另有2个问题）"},
  };
  for (const auto& c : cases) EXPECT_EQ(SourcesProblemText(c.problems), c.shown);
}

TEST_F(MainWindowTest, AResultFillsBothPanesWithItsEmphasisInRed) {
  Result result;
  // The markers set the colour of the text after them and do not appear themselves, so this reads
  // "a hot b".
  result.question = "#0a #6hot#0 b";
  ShowResult(&result, *window.Widgets().questionPane, *window.Widgets().answerPane);
  EXPECT_EQ(window.Widgets().questionPane->toPlainText(), QStringLiteral("a hot b"));
  EXPECT_EQ(window.Widgets().answerPane->toPlainText(), "");
  const QTextBlock block = window.Widgets().questionPane->document()->begin();
  // Qt splits a block into fragments wherever the format changes, so "hot" is a fragment of its
  // own.
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QColor colour = it.fragment().charFormat().foreground().color();
    if (it.fragment().text() == QStringLiteral("hot")) {
      // Tests for a clear lead of red over green, not for one exact shade.
      EXPECT_GT(colour.red(), colour.green() + 60);
    } else {
      EXPECT_EQ(colour.red(), colour.green()) << it.fragment().text().toStdString();
    }
  }
  // A null result is allowed and empties the panes.
  ShowResult(nullptr, *window.Widgets().questionPane, *window.Widgets().answerPane);
  EXPECT_EQ(window.Widgets().questionPane->toPlainText(), "");
}

TEST_F(MainWindowTest, WideningBy100MovesThePanelAndTheTopBarAndWidensTheList) {
  const WindowControls& c = window.Widgets();
  // The places are recorded before any resize, and both steps below are compared with them.
  const QRect list = c.resultList->geometry();
  const QRect panel = c.rightPanel->geometry();
  const QRect topBar = c.topBar->geometry();
  const QRect suggestions = c.suggestionList->geometry();
  const QRect options = c.optionsBox->geometry();
  const QRect tips = c.tipsBox->geometry();

  window.resize(window.width() + 100, window.height());
  // adjusted moves only the right edge, so the list grows, while translated moves a whole
  // rectangle.
  EXPECT_EQ(c.resultList->geometry(), list.adjusted(0, 0, 100, 0));
  EXPECT_EQ(c.rightPanel->geometry(), panel.translated(100, 0));
  EXPECT_EQ(c.topBar->geometry(), topBar.translated(100, 0));
  EXPECT_EQ(c.suggestionList->geometry(), suggestions.translated(100, 0));
  // The suggestion list is a child of the window and the keyword box a child of the top bar, so
  // the bar's offset is added to compare them.
  EXPECT_EQ(c.suggestionList->x(), c.topBar->x() + c.keywordBox->x());
  // Measured within the panel, which moves as a whole, so nothing changes here.
  EXPECT_EQ(c.optionsBox->geometry(), options);
  EXPECT_EQ(c.tipsBox->geometry(), tips);

  window.resize(window.width(), window.height() + 50);
  // The first resize kept the height, so the recorded heights are still the right base.
  EXPECT_EQ(c.resultList->height(), list.height() + 50);
  EXPECT_EQ(c.rightPanel->height(), panel.height() + 50);
  EXPECT_EQ(c.optionsBox->height(), options.height() + 50);
  EXPECT_EQ(c.tipsBox->height(), tips.height() + 50);
  EXPECT_EQ(c.statusBar->geometry().bottom(), window.height() - 1);
}

TEST_F(MainWindowTest, DraggedEdgesStopAtTheMinimumOnTheDraggedSide) {
  // The top or bottom edge alone leaves the opening width (below the minimum).
  const QRect opening = window.frameGeometry();
  // Pulling the bottom edge up by 100 is refused, and the width must not jump to the minimum
  // either.
  DragTo(opening.adjusted(0, 0, 0, -100));
  EXPECT_EQ(window.frameGeometry(), opening);

  // Makes the window wider than the minimum first, so the next drag has room to shrink it.
  DragTo(QRect(50, 50, 800, 496));
  ASSERT_EQ(window.frameGeometry(), QRect(50, 50, 800, 496));
  DragTo(QRect(150, 50, 700, 496));  // the left edge 100 pixels to the right
  // The right edge stays at 150 + 700 = 850, so the left edge stops at 850 - 772 = 78.
  EXPECT_EQ(window.frameGeometry(), QRect(78, 50, kMinTrackWidth, 496));

  const QRect before = window.frameGeometry();
  // This asks for 472 by 436. Both sizes are held at 772 by 496, and the left and bottom edges,
  // which were not dragged, stay in place.
  DragTo(before.adjusted(0, 60, -300, 0));  // the top-right corner inwards
  EXPECT_EQ(window.frameGeometry(), QRect(before.left(), before.top(), 772, 496));

  // Later drags the window system keeps above the minimum by itself.
  EXPECT_EQ(window.minimumSize(),
            QSize(kMinTrackWidth, kMinTrackHeight).shrunkBy(window.windowHandle()->frameMargins()));
}

TEST_F(MainWindowTest, ClosingAsksFirst) {
  int asked = 0;
  bool answer = false;
  window.SetClosePrompt([&](QWidget& parent) {
    EXPECT_EQ(&parent, &window);
    ++asked;
    return answer;
  });
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.frameGeometry(), QRect(50, 50, 770, 496));
  answer = true;
  EXPECT_TRUE(window.close());
  EXPECT_FALSE(window.isVisible());
  // One question for each attempt, whether it was refused or accepted.
  EXPECT_EQ(asked, 2);
}

TEST_F(MainWindowTest, TheConfirmationIsAYesNoInformationBox) {
  // Under an English language setting too, the buttons read in Chinese.
  QLocale::setDefault(QLocale(QLocale::English));
  ASSERT_TRUE(LoadChineseTranslations(*QCoreApplication::instance()));
  // Replaces the fixture's prompt with the one that opens a message box.
  window.SetClosePrompt(ConfirmClose);
  // No comes first, because Yes closes the window.
  for (QMessageBox::StandardButton button : {QMessageBox::No, QMessageBox::Yes}) {
    bool seen = false;
    // close() does not return until the box is answered, so the check and the click are queued
    // beforehand and run in the box's own event loop.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      // A failed ASSERT leaves only this lambda, so the flag tells the test that the box was
      // really found.
      seen = true;
      EXPECT_EQ(box->text(), Q("您要退出本程序吗？"));
      EXPECT_EQ(box->windowTitle(), Q("温馨提示"));
      EXPECT_EQ(box->icon(), QMessageBox::Information);
      EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
      // Only the start is compared, as the caption may go on with a shortcut such as (&Y).
      EXPECT_TRUE(box->button(QMessageBox::Yes)->text().startsWith(Q("是")))
          << box->button(QMessageBox::Yes)->text().toStdString();
      EXPECT_TRUE(box->button(QMessageBox::No)->text().startsWith(Q("否")))
          << box->button(QMessageBox::No)->text().toStdString();
      box->button(button)->click();
    });
    EXPECT_EQ(window.close(), button == QMessageBox::Yes);
    EXPECT_TRUE(seen);
    EXPECT_EQ(window.isVisible(), button == QMessageBox::No);
  }
}

// Every control a user reaches is named for screen readers, and Tab walks
// them in reading order.
TEST_F(MainWindowTest, ControlsAreNamedAndTabReachesThemInOrder) {
  const WindowControls& c = window.Widgets();
  const struct {
    QWidget* widget;
    const char* name;
  } named[] = {
      {c.sourceCombo, "搜索来源"},   {c.keywordBox, "搜索关键词"},
      {c.queryButton, "查询"},       {c.suggestionList, "搜索建议"},
      {c.resultList, "搜索结果"},    {c.questionPane, "问题详情"},
      {c.answerPane, "回答详情"},    {c.viewOriginalButton, "查看原文"},
      {c.pageRadios[0], "加载单页"}, {c.pageRadios[1], "加载双页"},
      {c.pageRadios[2], "加载三页"}, {c.pageRadios[3], "加载五页"},
      {c.tipsBox, "高级搜索提示"},   {c.statusBar, "状态"},
      {c.moreButton, "更多结果"},    {c.timeCombo, "时间范围"},
  };
  for (const auto& n : named) {
    EXPECT_EQ(n.widget->accessibleName(), Q(n.name)) << n.name;
  }
  EXPECT_FALSE(c.keywordBox->accessibleDescription().isEmpty());
  // A button is called what it says.
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    EXPECT_EQ(button->accessibleName(), button->text()) << button->text().toStdString();
  }

  // Visible, focusable controls in the order Tab reaches them.
  std::vector<QWidget*> reached;
  QWidget* at = c.sourceCombo;
  // The focus chain is a ring, so the walk ends when it is back at the first control reached. The
  // limit of 40 steps stops it if that never happens.
  for (int i = 0; i < 40 && (reached.empty() || at != reached.front());
       ++i, at = at->nextInFocusChain()) {
    // The chain also holds hidden widgets and ones Tab skips. The hidden suggestion list drops out
    // here, so it is absent from the expected order.
    if (at->isVisible() && at->focusPolicy() & Qt::TabFocus) reached.push_back(at);
  }
  const std::vector<QWidget*> expected = {
      c.sourceCombo,   c.keywordBox, c.queryButton, c.resultList,
      c.questionPane,  c.answerPane, c.moreButton,  c.viewOriginalButton,
      c.pageRadios[0], c.timeCombo,  c.tipsBox};
  // The page radios are one group: Tab enters it at its checked button.
  std::vector<QWidget*> shown;
  for (QWidget* w : reached) {
    const bool radio = std::find(c.pageRadios.begin(), c.pageRadios.end(), w) != c.pageRadios.end();
    // The first radio marks the group's place in the order, and the other three are left out.
    if (!radio || w == c.pageRadios[0]) shown.push_back(w);
  }
  EXPECT_EQ(shown, expected);
}

TEST(MainWindowPaletteTest, TheTipsAreGreenOnADarkPalettesBase) {
  const QPalette before = QApplication::palette();
  QPalette dark = before;
  dark.setColor(QPalette::Base, QColor(30, 30, 30));
  dark.setColor(QPalette::Text, QColor(230, 230, 230));
  // Set before the window is built, so that the window picks its colours from the dark palette.
  QApplication::setPalette(dark);
  {
    // The inner block destroys this window before the old palette comes back.
    MainWindow window;
    const QPalette tips = window.Widgets().tipsBox->palette();
    EXPECT_EQ(tips.color(QPalette::Base), QColor(30, 30, 30));
    const QColor text = tips.color(QPalette::Text);
    EXPECT_GT(text.green(), text.red());
    // The base has a lightness of 30, so the text needs more than 130. The green used on white,
    // (0, 128, 0), has only 64 and would be too dark.
    EXPECT_GT(text.lightness() - tips.color(QPalette::Base).lightness(), 100);
  }
  // The palette belongs to the whole application, so later tests would otherwise run with the dark
  // one.
  QApplication::setPalette(before);
}

}  // namespace
}  // namespace quenlit
