#include "ui/main_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWindow>
#include <cstdio>

#include "platform/qt/cjk_font.h"
#include "query/typing_warmth.h"
#include "ui/opening_state.h"
#include "ui/search_tips.h"
#include "ui/sizing_rule.h"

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

SourcesLoad BuiltInSources(const SiteHosts& hosts) {
  const auto table = SourceTable(hosts);
  return {{table.begin(), table.end()}, {}};
}

}  // namespace

MainWindow::MainWindow(SiteHosts hosts, std::optional<SourcesLoad> sources)
    : widgets_(BuildWindowControls(*this)),
      hosts_(std::move(hosts)),
      sources_(sources ? std::move(*sources) : BuiltInSources(hosts_)),
      history_(*widgets_.suggestionList) {
  setWindowTitle(QStringLiteral("Quenlit  Beta2.0"));
  setFont(CjkFont(9));
  // The outer size; FollowFrame takes the frame off once the window system
  // has told its size.
  move(kOpeningLeft, kOpeningTop);
  resize(kOpeningWidth, kOpeningHeight);
  restoredSize_ = size();

  query_ = std::make_unique<WindowQuery>(widgets_, sources_.table, hosts_.VerificationHosts);
  suggestions_ =
      std::make_unique<SuggestionBox>(*widgets_.keywordBox, *widgets_.suggestionList, hosts_);
  rowActions_ =
      std::make_unique<ResultActions>(*widgets_.resultList, *widgets_.progressPane, *query_);
  closePrompt_ = ConfirmClose;
  savePrompt_ = AskSavePath;
  OnMainCreated();
}

void MainWindow::OnMainCreated() {
  SetOpeningState(widgets_, sources_.table);
  widgets_.progressPane->setText(QString::fromStdString(SourcesProblemText(sources_.problems)));
  widgets_.tipsBox->setPlainText(QString::fromStdString(SearchTips()));
  ConnectEvents();
  ConnectKeys();
}

MainWindow::~MainWindow() {
  rowActions_.reset();
  query_.reset();
  suggestions_.reset();
  // Qt deletes the controls after the query and the suggestions are gone:
  // nothing they signal meanwhile may reach a handler.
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
  connect(c.keywordBox, &QLineEdit::textChanged, this,
          [this] { suggestions_->OnKeywordChanged(); });
  // Enter starts a query as the button does, and like it only while enabled.
  connect(c.keywordBox, &QLineEdit::returnPressed, c.queryButton, &QPushButton::click);
  connect(c.queryButton, &QPushButton::clicked, this, [this] {
    suggestions_->DropPending();
    if (query_->OnQueryClicked()) history_.Record(widgets_.keywordBox->text());
  });
  // Typing announces a request: its connections open then, never before.
  connect(c.keywordBox, &QLineEdit::textEdited, this, [this] {
    typed_ = true;
    WarmConnections();
  });
  connect(c.sourceCombo, &QComboBox::currentIndexChanged, this, [this] {
    TimeRangeFollowsSource(widgets_, sources_.table);
    if (typed_) WarmConnections();
  });
  connect(c.moreButton, &QPushButton::clicked, this, [this] { query_->OnMoreClicked(); });
  suggestions_->OnEmptyKeyword([this] {
    if (widgets_.keywordBox->hasFocus()) history_.Offer();
  });
  for (auto signal : {&QListWidget::itemClicked, &QListWidget::itemActivated}) {
    connect(
        c.suggestionList, signal, this,
        [this] {
          suggestions_->OnSuggestionPicked();
          widgets_.keywordBox->setFocus(Qt::OtherFocusReason);
          widgets_.keywordBox->end(false);
        },
        Qt::QueuedConnection);
  }
  connect(c.resultList, &QTreeWidget::itemDoubleClicked, this,
          [this] { query_->OnResultDoubleClicked(); });
  c.resultList->viewport()->installEventFilter(this);
  c.resultList->installEventFilter(this);
  c.keywordBox->installEventFilter(this);
  c.suggestionList->installEventFilter(this);
  for (QTextEdit* pane : {c.questionPane, c.answerPane}) {
    connect(pane, &QTextEdit::textChanged, this, [this] { suggestions_->Hide(); });
  }
  connect(c.viewOriginalButton, &QPushButton::clicked, this, [this] { rowActions_->Open(); });
}

void MainWindow::WarmConnections() {
  const int index = widgets_.sourceCombo->currentIndex();
  const bool listed = index >= 0 && index < static_cast<int>(sources_.table.size());
  WarmForTyping(warmer_, hosts_, listed ? &sources_.table[index] : nullptr);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const WindowControls& c = widgets_;
  if (FilterKeys(watched, event) || FilterHistoryKeys(watched, event)) return true;
  if (watched == c.resultList->viewport() && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    suggestions_->Hide();  // and the press goes on as usual
  } else if (watched == c.resultList && event->type() == QEvent::FocusOut) {
    suggestions_->Hide();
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
  // Only the first frame sizes the window: later ones (a maximised window
  // loses its borders, and the window system may report the change late)
  // would move where restoring lands.
  if (!resizedByUser_ && !sizedToFrame_ && windowState() == Qt::WindowNoState) {
    setMinimumSize(0, 0);  // the hint of the frameless size must not hold the resize up
    resize(QSize(kOpeningWidth, kOpeningHeight).shrunkBy(margins));
    restoredSize_ = size();
    sizedToFrame_ = !margins.isNull();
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
// widen it, so the hint never exceeds the restored size. Not the present one:
// maximised, or while the window system reports its way in or out (state,
// frame and size arrive apart), that is the screen's, and a hint above the
// restored size would move where restoring lands.
void MainWindow::UpdateMinimumSizeHint() {
  const QSize least = QSize(kMinTrackWidth, kMinTrackHeight).shrunkBy(FrameMargins());
  const QSize hint = least.boundedTo(restoredSize_).expandedTo(QSize(0, 0));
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
  const bool normal = windowState() == Qt::WindowNoState;
  const bool leftAnotherState = stateAtLastResize_ != Qt::WindowNoState;
  stateAtLastResize_ = windowState();
  // Only a resize that comes from the window system in the normal state, and
  // did not leave another state, is the user's drag.
  if (normal && !leftAnotherState && event->spontaneous() && event->oldSize().isValid() &&
      event->oldSize() != event->size()) {
    KeepMinimumSize(event->oldSize());
  }
  if (normal) restoredSize_ = size();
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
  if (!settingsPath_.isEmpty() && !WriteWindowSettings(settingsPath_, CurrentSettings())) {
    std::fprintf(stderr, "quenlit: cannot write the settings file %s\n",
                 settingsPath_.toLocal8Bit().constData());
  }
  hide();
  query_->Cancel();
  suggestions_->Abandon();
  rowActions_->Abandon();
}

bool ConfirmClose(QWidget& window) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("温馨提示"),
                  QStringLiteral("您要退出本程序吗？"), QMessageBox::Yes | QMessageBox::No,
                  &window);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace quenlit
