#pragma once
// The controls of the main window, reached by type: each widget sits in its
// parent at its place (logical pixels), with its kind, columns, colours and
// visibility, and carries an object name of its own ("编辑框1", "超级列表框1",
// ...) by which a test or a style finds it as a user would. Captions, items
// and contents are the window's opening state (opening_state.h).

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QTreeWidget>
#include <array>

#include "query/time_range.h"

namespace quenlit {

struct WindowControls {
  QFrame* topBar;
  QComboBox* sourceCombo;
  QLineEdit* keywordBox;
  QPushButton* queryButton;
  QListWidget* suggestionList;
  QTreeWidget* resultList;
  QFrame* rightPanel;
  QTextEdit* questionPane;
  QTextEdit* answerPane;
  QPushButton* viewOriginalButton;
  QPushButton* moreButton;  // "更多结果"
  QFrame* optionsBox;
  std::array<QRadioButton*, 4> pageRadios;
  QComboBox* timeCombo;  // the time range, item i being kTimeSpans[i]
  QLabel* tipsLabel;
  QPlainTextEdit* tipsBox;
  QStatusBar* statusBar;
  QLabel* statePane;     // status pane 0: "状态：…"
  QLabel* progressPane;  // status pane 1: progress and problems
};

// The result list's columns: the title, the abstract, and the source of
// each row ("来源"), shown first and only while the list holds several
// sources' rows.
inline constexpr int kTitleColumn = 0;
inline constexpr int kAbstractColumn = 1;
inline constexpr int kSourceColumn = 2;

// The result pages each of pageRadios asks for, in order.
inline constexpr std::array<int, 4> kPageRadioCounts = {1, 2, 3, 5};

// The time ranges timeCombo lists, in order.
inline constexpr std::array<TimeSpan, 5> kTimeSpans = {
    TimeSpan::kAny, TimeSpan::kDay, TimeSpan::kWeek, TimeSpan::kMonth, TimeSpan::kYear};

// Creates every control as a child (or grandchild) of `window`, which owns them.
WindowControls BuildWindowControls(QWidget& window);

// Gives each control a name and, where it helps, a description for screen
// readers, and the reading order as tab order.
void DescribeForAssistiveTools(const WindowControls& c);

// Puts the status bar along the bottom edge of a client area `width` wide and
// `height` high.
void PlaceStatusBar(QStatusBar& statusBar, int width, int height);

}  // namespace quenlit
