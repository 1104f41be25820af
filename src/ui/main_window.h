#pragma once
// The program's one window: the controls of WindowControls under the caption
// "Quenlit  Beta2.0", the query engine behind them, the keyword suggestions,
// the layout that follows the window's size, the smallest size the user can
// drag it to, and the question asked before it closes. User-interface thread
// only; a QApplication must exist.

#include <QAction>
#include <QMargins>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "query/site_hosts.h"
#include "query/sources_file.h"
#include "ui/history_offer.h"
#include "ui/result_actions.h"
#include "ui/suggestion_box.h"
#include "ui/window_controls.h"
#include "ui/window_query.h"
#include "ui/window_settings.h"
#include "web/connection_warmer.h"

namespace quenlit {

// Outer size and place with which the window opens, in logical pixels.
inline constexpr int kOpeningLeft = 50;
inline constexpr int kOpeningTop = 50;
inline constexpr int kOpeningWidth = 770;
inline constexpr int kOpeningHeight = 496;

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // Answers whether the window may close; true closes it.
  using ClosePrompt = std::function<bool(QWidget& window)>;
  // Asks where to save the listed results; an empty path saves nothing.
  using SavePrompt = std::function<QString(QWidget& window)>;

  // Builds the window in its opening state (not yet shown): the source box
  // lists `sources`' table (without it, the built-in sources of `hosts`) and
  // pane 1 shows its first problem; suggestions are fetched from `hosts`.
  explicit MainWindow(SiteHosts hosts = {}, std::optional<SourcesLoad> sources = std::nullopt);
  // Cancels a running query and abandons a suggestion request, and waits for
  // their threads, which never wait for the window.
  ~MainWindow() override;

  WindowQuery& Query() { return *query_; }
  ResultActions& RowActions() { return *rowActions_; }
  const WindowControls& Widgets() const { return widgets_; }
  const std::vector<SourceRow>& Sources() const { return sources_.table; }

  // Replaces the confirmation message box (tests answer it themselves).
  void SetClosePrompt(ClosePrompt prompt);
  // Replaces the file dialog of Ctrl+S (tests answer it themselves).
  void SetSavePrompt(SavePrompt prompt);

  // Before the window is first shown: takes the source, page count,
  // geometry, column widths and history switch saved at `path` (see
  // ReadWindowSettings), and saves them there when the window closes. A
  // saved geometry that does not fit the current screens is not taken.
  void UseSettings(const QString& path);
  // Loads the keyword history kept at `path` and records each query's
  // keyword there from now on; without it, none is kept or offered.
  void UseHistory(const std::string& path);
  const HistoryOffer& History() const { return history_; }
  // Saves the listed results to the file the save prompt names (Ctrl+S);
  // pane 1 says what came of it.
  void SaveListedResults();

  // Moves and sizes the controls that follow the client area.
  void LayoutMainWindow();

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Captions, items, detail panes, tips and the sources file's problems;
  // then the events.
  void OnMainCreated();
  void ConnectEvents();
  void ConnectKeys();
  void ConnectHistoryActions();
  void ApplySettings(const WindowSettings& settings);
  WindowSettings CurrentSettings() const;
  // The keyword box's Down key and the suggestion list's Delete key over
  // the history; false for other events.
  bool FilterHistoryKeys(QObject* watched, QEvent* event);
  // Closes the suggestion list when it shows, else stops a running query.
  void OnEscape();
  // Opens the connections of the next suggestion and of the current source's query.
  void WarmConnections();
  bool FilterKeys(QObject* watched, QEvent* event);
  void FollowFrame();
  void KeepMinimumSize(const QSize& oldSize);
  void UpdateMinimumSizeHint();
  QMargins FrameMargins() const;

  WindowControls widgets_;
  const SiteHosts hosts_;
  const SourcesLoad sources_;
  std::unique_ptr<WindowQuery> query_;
  std::unique_ptr<SuggestionBox> suggestions_;
  std::unique_ptr<ResultActions> rowActions_;
  ClosePrompt closePrompt_;
  SavePrompt savePrompt_;
  HistoryOffer history_;
  QString settingsPath_;              // empty: nothing is saved
  QAction* stopAction_ = nullptr;     // owned by the status bar
  QAction* historySwitch_ = nullptr;  // owned by the status bar
  QMargins frameMargins_;
  bool resizedByUser_ = false;
  bool sizedToFrame_ = false;  // the opening size has had a real frame taken off
  // The state at the last resize: the resize that leaves a maximised or
  // full-screen state is the window system's, not a drag.
  Qt::WindowStates stateAtLastResize_ = Qt::WindowNoState;
  QSize restoredSize_;  // the client size in the normal state, as last resized
  bool typed_ = false;  // the user has typed in the keyword box
  ConnectionWarmer warmer_;
};

// The default close prompt: "您要退出本程序吗？" titled "温馨提示", Yes and No, the
// information icon; true for Yes.
bool ConfirmClose(QWidget& window);

// The default save prompt: a file dialog titled "保存结果" offering CSV and
// JSON files.
QString AskSavePath(QWidget& window);

}  // namespace quenlit
