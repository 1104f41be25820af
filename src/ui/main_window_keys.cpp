// The main window's keys and the status bar's menu: what a keyboard user
// needs to search, move through results, open them and stop a slow query.

#include <QAction>
#include <QKeyEvent>
#include <QShortcut>

#include "ui/main_window.h"

namespace quenlit {

void MainWindow::ConnectKeys() {
  WindowControls& c = widgets_;
  c.keywordBox->setFocus();  // takes effect when the window is first activated

  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, [this] { OnEscape(); });
  for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::Key_F6)}) {
    auto* focus = new QShortcut(keys, this);
    // Selected whole, even where the focus already was: typing replaces it.
    connect(focus, &QShortcut::activated, this, [this] {
      widgets_.keywordBox->setFocus(Qt::ShortcutFocusReason);
      widgets_.keywordBox->selectAll();
    });
  }
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
    auto* open = new QShortcut(keys, this);
    connect(open, &QShortcut::activated, this, [this] { rowActions_->Open(); });
  }

  auto* more = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
  connect(more, &QShortcut::activated, this, [this] {
    if (widgets_.moreButton->isEnabled()) query_->OnMoreClicked();
  });
  auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
  connect(save, &QShortcut::activated, this, [this] { SaveListedResults(); });

  // The row the user moves to is the row shown, and the one "查看原文" opens.
  connect(c.resultList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item != nullptr) query_->OnResultDoubleClicked();
  });

  stopAction_ = new QAction(QStringLiteral("停止"), c.statusBar);
  stopAction_->setShortcut(QKeySequence(Qt::Key_Escape));
  stopAction_->setShortcutContext(Qt::WidgetShortcut);  // the window's Escape serves it
  connect(stopAction_, &QAction::triggered, this, [this] { query_->Stop(); });
  c.statusBar->addAction(stopAction_);
  c.statusBar->setContextMenuPolicy(Qt::ActionsContextMenu);
  c.statusBar->installEventFilter(this);
  ConnectHistoryActions();
  c.queryButton->setToolTip(QStringLiteral("开始查询；查询中按Esc停止"));
}

void MainWindow::OnEscape() {
  WindowControls& c = widgets_;
  if (c.suggestionList->isVisible()) {
    suggestions_->Hide();
    c.keywordBox->setFocus(Qt::OtherFocusReason);
    return;
  }
  query_->Stop();
}

// Handles the keys of the result list and the status bar's menu; false for
// every other event.
bool MainWindow::FilterKeys(QObject* watched, QEvent* event) {
  const WindowControls& c = widgets_;
  if (watched == c.statusBar && event->type() == QEvent::ContextMenu) {
    stopAction_->setEnabled(query_->Running());
    return false;  // the menu opens as usual
  }
  if (watched != c.resultList || event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
      key->modifiers() & Qt::ControlModifier || c.resultList->currentItem() == nullptr) {
    return false;
  }
  query_->OnResultDoubleClicked();
  return true;
}

}  // namespace quenlit
