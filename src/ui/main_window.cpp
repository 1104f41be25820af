#include "ui/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QThread>
#include <QWindow>

#include "platform/control_names.h"
#include "platform/qt/cjk_font.h"
#include "query/opening_state.h"
#include "ui/keyword_suggestions.h"
#include "ui/search_tips.h"
#include "ui/sizing_rule.h"
#include "web/abort_scope.h"

namespace quenlit {

namespace {

SizingRect ToSizingRect(const QRect& rect) {
  return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// The window's outer rectangle as the window system has it now.
QRect OuterRect(const QWidget& window) {
  return window.windowHandle() != nullptr ? window.windowHandle()->frameGeometry()
                                          : window.frameGeometry();
}

}  // namespace

MainWindow::MainWindow() : widgets_(BuildWindowControls(*this)) {
  setWindowTitle(QStringLiteral("Quenlit  Beta2.0"));
  setFont(CjkFont(9));
  // The outer size; FollowFrame takes the frame off once the window system
  // has told its size.
  move(kOpeningLeft, kOpeningTop);
  resize(kOpeningWidth, kOpeningHeight);

  controls_ = std::make_unique<QtControls>(*this);
  engine_ = std::make_unique<QueryEngine>(*controls_);
  closePrompt_ = ConfirmClose;
  OnMainCreated();
}

void MainWindow::OnMainCreated() {
  SetOpeningState(*controls_);
  controls_->SetText(names::kTipsBox, SearchTips());
  ConnectEvents();
}

MainWindow::~MainWindow() {
  closing_ = true;
  engine_->CancelQuery();
  // The worker's calls return at once from here on, so waiting for it in the
  // engine's destructor cannot block on this thread.
  controls_->Shutdown();
  engine_.reset();
  // Qt deletes the controls after the engine and the controls interface are
  // gone: nothing they signal meanwhile may reach a handler.
  for (QObject* child : findChildren<QObject*>()) {
    child->disconnect(this);
    child->removeEventFilter(this);
  }
}

void MainWindow::SetClosePrompt(ClosePrompt prompt) {
  closePrompt_ = std::move(prompt);
}

void MainWindow::ConnectEvents() {
  WindowControls& c = widgets_;
  connect(c.sourceCombo, &QComboBox::activated, this, [this] { engine_->SelectSource(); });
  // Queued, so that the handler's event loops never run inside the box's own
  // key handling; handlers still nest through those loops as typing goes on.
  connect(
      c.keywordBox, &QLineEdit::textChanged, this,
      [this] {
        // A fetch still under way when the window closes is abandoned.
        AbortScope abandon([this] { return closing_; });
        OnKeywordChanged(*controls_);
      },
      Qt::QueuedConnection);
  // Enter starts a query as the button does, and like it only while enabled.
  connect(c.keywordBox, &QLineEdit::returnPressed, c.queryButton, &QPushButton::click);
  connect(c.queryButton, &QPushButton::clicked, this, [this] { engine_->OnQueryClicked(); });
  for (auto signal : {&QListWidget::itemClicked, &QListWidget::itemActivated}) {
    connect(
        c.suggestionList, signal, this, [this] { OnSuggestionPicked(*controls_); },
        Qt::QueuedConnection);
  }
  connect(c.resultList, &QTreeWidget::itemDoubleClicked, this,
          [this] { engine_->OnResultDoubleClicked(); });
  c.resultList->viewport()->installEventFilter(this);
  c.resultList->installEventFilter(this);
  c.keywordBox->installEventFilter(this);
  for (QTextEdit* pane : {c.questionPane, c.answerPane}) {
    connect(pane, &QTextEdit::textChanged, this, [this] { HideSuggestions(*controls_); });
  }
  connect(c.viewOriginalButton, &QPushButton::clicked, this,
          [this] { engine_->OnViewOriginalClicked(); });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const WindowControls& c = widgets_;
  if (watched == c.resultList->viewport() && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    HideSuggestions(*controls_);  // and the press goes on as usual
  } else if (watched == c.resultList && event->type() == QEvent::FocusOut) {
    HideSuggestions(*controls_);
  } else if (watched == c.keywordBox && event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down &&
             c.suggestionList->isVisible() && c.suggestionList->count() > 0) {
    // The arrow key walks from the keyword into the suggestions.
    c.suggestionList->setFocus();
    c.suggestionList->setCurrentRow(0);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::LayoutMainWindow() {
  const int width = this->width();
  const int height = this->height();
  WindowControls& c = widgets_;
  c.rightPanel->move(width - c.rightPanel->width() - 2, c.rightPanel->y());
  c.resultList->resize(c.resultList->width(), height - 55);
  c.rightPanel->resize(c.rightPanel->width(), height - 25);
  c.resultList->resize(width - c.rightPanel->width() - 7, c.resultList->height());
  c.topBar->move(c.resultList->x() + c.resultList->width() - c.topBar->width(), c.topBar->y());
  c.suggestionList->move(c.topBar->x() + c.keywordBox->x(), c.suggestionList->y());
  c.optionsBox->resize(c.optionsBox->width(), height - c.optionsBox->y() - 26);
  c.tipsBox->resize(c.tipsBox->width(), height - c.optionsBox->y() - c.tipsBox->y() - 33);
}

QMargins MainWindow::FrameMargins() const {
  return windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
}

void MainWindow::FollowFrame() {
  const QMargins margins = FrameMargins();
  if (margins == frameMargins_) return;
  frameMargins_ = margins;
  if (!resizedByUser_) {
    setMinimumSize(0, 0);  // the hint of the frameless size must not hold the resize up
    resize(QSize(kOpeningWidth, kOpeningHeight).shrunkBy(margins));
  }
  UpdateMinimumSizeHint();
}

// The user dragged an edge or a corner, from a window `oldSize` big (client
// size): the drag is clamped on the dragged side.
void MainWindow::KeepMinimumSize(const QSize& oldSize) {
  resizedByUser_ = true;
  // The window system has the new outer rectangle already; this widget still
  // has its old position until the move event that follows.
  const QMargins margins = FrameMargins();
  const QRect before(frameGeometry().topLeft(), oldSize.grownBy(margins));
  const SizingRect dragged = ToSizingRect(OuterRect(*this));
  const SizingRect kept = KeepMinimumTrackSize(dragged, DraggedEdge(ToSizingRect(before), dragged));
  if (kept != dragged) {
    setGeometry(QRect(kept.left, kept.top, kept.Width(), kept.Height()).marginsRemoved(margins));
  }
}

// The window system keeps later drags above the minimum by itself. The window
// opens narrower than that, and a drag of the top or bottom edge alone must not
// widen it, so the hint never exceeds the present size.
void MainWindow::UpdateMinimumSizeHint() {
  const QSize least = QSize(kMinTrackWidth, kMinTrackHeight).shrunkBy(FrameMargins());
  const QSize hint = least.boundedTo(size()).expandedTo(QSize(0, 0));
  if (minimumSize() != hint) setMinimumSize(hint);
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FollowFrame();
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FollowFrame();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only a resize that comes from the window system is the user's drag.
  if (event->spontaneous() && event->oldSize().isValid() && event->oldSize() != event->size()) {
    KeepMinimumSize(event->oldSize());
  }
  FollowFrame();
  UpdateMinimumSizeHint();
  PlaceStatusBar(*widgets_.statusBar, width(), height());
  LayoutMainWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!closePrompt_(*this)) {
    event->ignore();
    return;
  }
  event->accept();
  closing_ = true;
  hide();
  StopQuery();
}

void MainWindow::StopQuery() {
  engine_->CancelQuery();
  // A call the worker handed to this thread before the cancellation still
  // has to run here before the worker can end.
  while (engine_->QueryRunning()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
}

bool ConfirmClose(QWidget& window) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("温馨提示"),
                  QStringLiteral("您要退出本程序吗？"), QMessageBox::Yes | QMessageBox::No,
                  &window);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace quenlit
