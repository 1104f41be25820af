/*
 * Copies a result's title and address, opens its page and shows its address as a tooltip. Copy and
 * Open ask WindowQuery for the row and then the result, and stop quietly if there is none.
 * AddressToOpen turns the stored address into the one to use: Resolve runs it in the background
 * and hands the answer to a callback, which finishes the copy or the opening. Open goes that way
 * only for sources that resolve links, Copy whenever the address is wanted.
 */
#include "ui/result_actions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMetaObject>
#include <QToolTip>

#include "platform/qt/qt_text.h"
#include "query/detail_view.h"
#include "query/plain_text.h"
#include "ui/shown_text.h"

namespace quenlit {

ResultActions::ResultActions(QTreeWidget& list, QLabel& progressPane, WindowQuery& query)
    : list_(list), progressPane_(progressPane), query_(query) {
  AddAction(QStringLiteral("复制标题"), [this] { Copy(true, false); });
  AddAction(QStringLiteral("复制地址"), [this] { Copy(false, true); });
  AddAction(QStringLiteral("打开原文"), [this] { Open(); });
  QAction* both = AddAction(QStringLiteral("复制标题和地址"), [this] { Copy(true, true); });
  both->setShortcut(QKeySequence::Copy);
  // Active only while the list itself has the focus, so Ctrl+C in a text box still copies that
  // box's text.
  both->setShortcutContext(Qt::WidgetShortcut);
  list_.setContextMenuPolicy(Qt::ActionsContextMenu);
  // Tooltip events of a scrolling view go to its viewport, so a filter on the list alone would
  // miss them.
  list_.viewport()->installEventFilter(this);
}

// resolve_ is declared last and so destroyed first, while the other members still exist.
ResultActions::~ResultActions() = default;

QAction* ResultActions::AddAction(const QString& text, std::function<void()> triggered) {
  auto* action = new QAction(text, &list_);
  // The actions belong to the list, which outlives this object. With receiver_ as context the
  // connections end with this object, so no action can call into it later.
  QObject::connect(action, &QAction::triggered, &receiver_, std::move(triggered));
  list_.addAction(action);
  return action;
}

void ResultActions::Copy(bool title, bool address) {
  const int row = query_.CurrentRow();
  const std::optional<Result> result = query_.ResultAt(row);
  if (!result) return;
  // The site's title: the list's emphasis brackets are not part of it.
  const QString titleText = title ? ToQString(PlainTexts(*result).title) : QString();
  // The title alone needs no resolving and is copied at once.
  if (!address) {
    QGuiApplication::clipboard()->setText(titleText);
    return;
  }
  // Nothing that would open: the stored address is still worth copying.
  const QString stored = ToQString(result->address.value_or(Text()));
  // The callback holds its own copies of both strings, so it does not matter if the list has
  // changed by the time the answer comes.
  Resolve(*result, query_.TraitsAt(row), [titleText, stored](const std::optional<Text>& resolved) {
    const QString copied = resolved ? ToQString(*resolved) : stored;
    // Without a title, because none was asked for or it is empty, the address stands alone with no
    // blank line above it.
    QGuiApplication::clipboard()->setText(titleText.isEmpty() ? copied : titleText + '\n' + copied);
  });
}

void ResultActions::Open() {
  // SelectedRow counts from 1 and ResultAt from 0: the first row is 1 here and 0 below, and
  // anything under 1 means no row is shown.
  const long row = query_.SelectedRow();
  if (row < 1) return;
  const std::optional<Result> result = query_.ResultAt(static_cast<int>(row - 1));
  if (!result) return;
  const SourceTraits& traits = query_.TraitsAt(static_cast<int>(row - 1));
  const auto open = [this](const std::optional<Text>& address) {
    if (address) {
      browser_.Open(*address);
    } else {
      progressPane_.setText(QStringLiteral("无法打开原文：未能取得链接指向的地址"));
    }
  };
  // Both ways end in the same callback. The direct one does not use resolve_, so it works even
  // while another address is being resolved.
  if (traits.resolvesLinks) {
    Resolve(*result, traits, open);
  } else {
    open(AddressToOpen(*result, traits));
  }
}

void ResultActions::Resolve(Result result, SourceTraits traits,
                            std::function<void(const std::optional<Text>& address)> done) {
  // Result and traits are moved into the task, so the other thread works on its own copies and not
  // on the window's data.
  resolve_.Start([result = std::move(result),
                  traits = std::move(traits)] { return AddressToOpen(result, traits); },
                 std::move(done));
}

bool ResultActions::eventFilter(QObject* watched, QEvent* event) {
  if (watched != list_.viewport() || event->type() != QEvent::ToolTip) return false;
  const auto* help = static_cast<QHelpEvent*>(event);
  // The row under the pointer, which need not be the current one.
  const QModelIndex index = list_.indexAt(help->pos());
  const std::optional<Result> result =
      index.isValid() ? query_.ResultAt(index.row()) : std::nullopt;
  if (result && result->address && !result->address->empty()) {
    QToolTip::showText(help->globalPos(), PlainToolTip(ToQString(ShownText(*result->address))),
                       list_.viewport());
  } else {
    // Removes the tip of a row the pointer has left when the new place has no address to show.
    QToolTip::hideText();
  }
  return true;
}

}  // namespace quenlit
