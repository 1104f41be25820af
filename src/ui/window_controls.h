#pragma once
// The controls of the main window: each widget carries its control name as
// object name and sits in its parent at its place (logical pixels), with its
// kind, columns, colours and visibility. Captions, items and contents are the
// window's opening state, written through the controls once it is created.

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
  QFrame* optionsBox;
  std::array<QRadioButton*, 4> pageRadios;
  QLabel* tipsLabel;
  QPlainTextEdit* tipsBox;
  QStatusBar* statusBar;
  QTreeWidget* sourceTable;
  std::array<QLineEdit*, 5> activeSourceBoxes;
};

// Creates every control as a child (or grandchild) of `window`, which owns them.
WindowControls BuildWindowControls(QWidget& window);

// Gives each control a name and, where it helps, a description for screen
// readers, and the reading order as tab order.
void DescribeForAssistiveTools(const WindowControls& c);

// Puts the status bar along the bottom edge of a client area `width` wide and
// `height` high.
void PlaceStatusBar(QStatusBar& statusBar, int width, int height);

}  // namespace quenlit
