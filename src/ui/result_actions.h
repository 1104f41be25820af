#pragma once
// What the result list offers for its current row: the address as the row's
// tooltip, a context menu "复制标题", "复制地址", "打开原文", and Ctrl+C for
// title and address as two lines. A copied address is the one "查看原文" would
// open, resolved on a thread of its own (the web search asks the site); a
// copy asked for while one is being resolved is ignored. User-interface
// thread only.

#include <QAction>
#include <QObject>
#include <QTreeWidget>
#include <atomic>
#include <functional>
#include <thread>

#include "platform/controls.h"
#include "platform/qt/ui_thread_queue.h"
#include "ui/window_query.h"

namespace quenlit {

class ResultActions : public QObject {
 public:
  // `list`, `query` and `controls` must outlive this object; `open` opens the
  // current row's page.
  ResultActions(QTreeWidget& list, WindowQuery& query, Controls& controls,
                std::function<void()> open);
  // Aborts a resolution under way and waits for its thread.
  ~ResultActions() override;

  // Puts the current row's title, address, or both on two lines, on the
  // clipboard; the address once resolved. No current row does nothing.
  void Copy(bool title, bool address);
  // Whether an address is being resolved.
  bool Resolving() const { return resolving_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* AddAction(const QString& text, std::function<void()> triggered);

  QTreeWidget& list_;
  WindowQuery& query_;
  Controls& controls_;
  QObject receiver_;       // the menu actions' context
  UiThreadQueue replies_;  // replies die with it
  bool resolving_ = false;
  std::atomic<bool> abandoned_{false};
  std::thread resolver_;
};

}  // namespace quenlit
