#pragma once
// What the result list offers for its current row: the address as the row's
// tooltip, a context menu "复制标题", "复制地址", "打开原文", and Ctrl+C for
// title and address as two lines; and the opening of the shown row's page
// ("查看原文", "打开原文", Ctrl+Enter). Where an address must be resolved (the
// web search asks the site), that runs on a thread of its own and its answer
// comes back through the window's queue, so the window never waits on the
// network; a copy or an opening asked for while one is being resolved is
// ignored. User-interface thread only.

#include <QAction>
#include <QLabel>
#include <QObject>
#include <QTreeWidget>
#include <functional>
#include <optional>

#include "platform/qt/browser_opener.h"
#include "query/result.h"
#include "ui/background_call.h"
#include "ui/window_query.h"

namespace quenlit {

class ResultActions : public QObject {
 public:
  // `list` (the result list), `progressPane` (status pane 1) and `query` must
  // outlive this object.
  ResultActions(QTreeWidget& list, QLabel& progressPane, WindowQuery& query);
  // Aborts a resolution under way and waits for its thread, which then ends
  // within tens of milliseconds.
  ~ResultActions() override;

  // Puts the current row's title (the site's, without the list's marks),
  // address, or both on two lines, on the clipboard; the address once
  // resolved. No current row does nothing.
  void Copy(bool title, bool address);
  // Opens the page of the row the panes show (WindowQuery::SelectedRow) as
  // AddressToOpen gives it for the row's source: at once, or once resolved
  // where the source resolves links. No row shown does nothing; a row with
  // nothing that would open (a link that could not be resolved) opens nothing
  // and says so in pane 1.
  void Open();
  // Whether an address is being resolved.
  bool Resolving() const { return resolve_.Busy(); }
  // From now on a resolution under way is aborted and its answer dropped:
  // the window has closed.
  void Abandon() { resolve_.Abandon(); }
  // Replaces the desktop's browser-opening call (tests record the address).
  void SetAddressOpener(BrowserOpener::Opener opener) { browser_.SetOpener(std::move(opener)); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* AddAction(const QString& text, std::function<void()> triggered);
  // AddressToOpen of `result` for a source of `traits` on the resolver
  // thread, its answer handed to `done` here; ignored while one is under way.
  void Resolve(Result result, SourceTraits traits,
               std::function<void(const std::optional<Text>& address)> done);

  QTreeWidget& list_;
  QLabel& progressPane_;
  WindowQuery& query_;
  BrowserOpener browser_;
  QObject receiver_;  // the menu actions' context
  BackgroundCall resolve_;
};

}  // namespace quenlit
