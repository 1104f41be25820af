// What the main window keeps between runs (settings, keyword history) and
// what it writes out (the listed results).

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <memory>

#include "ui/main_window.h"
#include "ui/result_export.h"

namespace quenlit {

void MainWindow::SetSavePrompt(SavePrompt prompt) {
  savePrompt_ = std::move(prompt);
}

// The path is kept whatever the read gives, so a run that finds no saved settings still has a
// place to save its own.
void MainWindow::UseSettings(const QString& path) {
  settingsPath_ = path;
  if (const std::optional<WindowSettings> saved = ReadWindowSettings(path)) ApplySettings(*saved);
}

// Each setting is taken on its own: one that matches nothing here leaves its control as it was.
// ConnectHistoryActions must have run first, because it creates the switch that is set below.
void MainWindow::ApplySettings(const WindowSettings& settings) {
  WindowControls& c = widgets_;
  // findText gives -1 for a name the box does not list, for instance a source since removed from
  // the table; the current item then stays.
  const int source = c.sourceCombo->findText(settings.source, Qt::MatchExactly);
  if (source >= 0) c.sourceCombo->setCurrentIndex(source);
  for (std::size_t i = 0; i < kPageRadioCounts.size(); ++i) {
    if (kPageRadioCounts[i] == settings.pages) c.pageRadios[i]->setChecked(true);
  }
  if (!settings.columns.isEmpty()) c.resultList->header()->restoreState(settings.columns);
  // This has to follow restoreState, which also restores which columns were hidden: a state saved
  // while the source column was showing would bring it back.
  c.resultList->setColumnHidden(kSourceColumn, true);  // until a query on every source lists
  // Set directly as well as through the switch, because setChecked emits toggled only on a change;
  // when it does, SetEnabled merely gets the same value again.
  history_.SetEnabled(settings.history);
  historySwitch_->setChecked(settings.history);
  // The geometry is the client area's, without the frame, both here and in CurrentSettings, so
  // saving and restoring do not make the window grow or creep.
  if (settings.geometry.isValid() && FitsScreens(settings.geometry)) {
    setGeometry(settings.geometry);
    restoredSize_ = size();
    sizedToFrame_ = true;  // the saved size is the client's already
  }
  // Maximising comes after setGeometry, so that the saved geometry is the one the window returns
  // to when it is restored. The other state flags are kept.
  if (settings.maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

// The counterpart of ApplySettings. If no radio is checked, the page count keeps the default of
// WindowSettings.
WindowSettings MainWindow::CurrentSettings() const {
  const WindowControls& c = widgets_;
  WindowSettings settings;
  settings.source = c.sourceCombo->currentText();
  for (std::size_t i = 0; i < kPageRadioCounts.size(); ++i) {
    if (c.pageRadios[i]->isChecked()) settings.pages = kPageRadioCounts[i];
  }
  settings.maximized = isMaximized();
  // While maximised or full screen, geometry() would be about the whole screen; normalGeometry()
  // is the place the window goes back to.
  settings.geometry = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
  settings.columns = c.resultList->header()->saveState();
  settings.history = history_.Enabled();
  return settings;
}

void MainWindow::UseHistory(const std::string& path) {
  history_.Use(path);
}

// Called from ConnectKeys. The clear action is one object shown in two menus, the keyword box's
// and the suggestion list's.
void MainWindow::ConnectHistoryActions() {
  WindowControls& c = widgets_;
  auto* clear = new QAction(QStringLiteral("清除搜索历史"), c.keywordBox);
  connect(clear, &QAction::triggered, this, [this] { history_.ClearAll(); });
  historySwitch_ = new QAction(QStringLiteral("记住搜索历史"), c.keywordBox);
  historySwitch_->setCheckable(true);
  historySwitch_->setChecked(history_.Enabled());
  // Connected after the initial setChecked, so that setting the switch up does not call back into
  // the history.
  connect(historySwitch_, &QAction::toggled, this, [this](bool on) { history_.SetEnabled(on); });
  // The keyword box's menu: the usual editing entries, then the history's.
  c.keywordBox->addAction(clear);
  c.keywordBox->addAction(historySwitch_);
  // The custom policy makes the box emit a signal instead of opening its own menu.
  // ActionsContextMenu would show the two added actions alone and lose cut, copy and paste.
  c.keywordBox->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(c.keywordBox, &QLineEdit::customContextMenuRequested, this, [this](const QPoint& at) {
    QLineEdit& box = *widgets_.keywordBox;
    // The caller owns the menu Qt builds here. exec blocks until the menu closes, so it lives long
    // enough and is deleted afterwards.
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    menu->addSeparator();
    menu->addActions(box.actions());
    menu->exec(box.mapToGlobal(at));
  });
  // The history list's own menu clears it too.
  c.suggestionList->addAction(clear);
  c.suggestionList->setContextMenuPolicy(Qt::ActionsContextMenu);
}

bool MainWindow::FilterHistoryKeys(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  QListWidget& list = *widgets_.suggestionList;
  // Offer() stands last, so it is called only when the key fits and the list is hidden or empty.
  // With entries already showing, Down is left to other handling.
  if (watched == widgets_.keywordBox && key == Qt::Key_Down &&
      (!list.isVisible() || list.count() == 0) && history_.Offer()) {
    list.setFocus();
    list.setCurrentRow(0);
    return true;
  }
  // Delete counts only while the list shows history; fetched suggestions cannot be removed.
  if (watched == &list && key == Qt::Key_Delete && history_.Showing()) {
    history_.RemoveCurrent();
    // If the removal left the list hidden, the focus goes back to the keyword box rather than
    // staying with a list nobody sees.
    if (!list.isVisible()) widgets_.keywordBox->setFocus(Qt::OtherFocusReason);
    return true;
  }
  return false;
}

void MainWindow::SaveListedResults() {
  const std::vector<Result> results = query_->Results();
  QLabel& pane = *widgets_.progressPane;
  // Checked before the prompt, so nobody is asked for a file name when there is nothing to write.
  if (results.empty()) {
    pane.setText(QStringLiteral("没有可保存的结果"));
    return;
  }
  const QString path = savePrompt_(*this);
  if (path.isEmpty()) return;
  // The path is filled in last, so a percent sign in it is not taken for a placeholder: with 12
  // results, %1 becomes 12 first and then %2 the path.
  pane.setText(ExportResults(path, results, query_->RowSourceNames())
                   ? QStringLiteral("已保存%1条结果：%2").arg(results.size()).arg(path)
                   : QStringLiteral("无法保存结果：%1").arg(path));
}

QString AskSavePath(QWidget& window) {
  QFileDialog dialog(&window, QStringLiteral("保存结果"),
                     QDir::home().filePath(QStringLiteral("结果.csv")));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  const QStringList filters = {QStringLiteral("CSV文件 (*.csv)"),
                               QStringLiteral("JSON文件 (*.json)")};
  dialog.setNameFilters(filters);
  // The suffix is added to a name typed without one. It starts as csv, matching the first filter,
  // and follows the filter from then on: "list" under the JSON filter becomes "list.json".
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, &filters](const QString& filter) {
                     dialog.setDefaultSuffix(filter == filters[1] ? QStringLiteral("json")
                                                                  : QStringLiteral("csv"));
                   });
  // Cancelling gives an empty path, which SaveListedResults takes as saving nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace quenlit
