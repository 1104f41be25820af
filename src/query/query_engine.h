#pragma once
// The handlers of the query button, the result list and "查看原文", with the
// result store they share: one engine per window (or per command-line run).
// The handlers run on the caller's (user-interface) thread; a query runs on a
// worker thread that the engine owns and never leaves running behind it.

#include <atomic>
#include <mutex>
#include <stop_token>
#include <thread>

#include "platform/controls.h"
#include "query/result_store.h"

namespace quenlit {

class QueryEngine {
 public:
  // `controls` must outlive the engine.
  explicit QueryEngine(Controls& controls);
  // Cancels a running query and waits for its thread.
  ~QueryEngine();
  QueryEngine(const QueryEngine&) = delete;
  QueryEngine& operator=(const QueryEngine&) = delete;

  // Copies the picked source's row into the active-source boxes.
  void SelectSource();
  // Busy cursor; with a keyword in "编辑框1", disables "按钮1", shows
  // "状态：处理中..." and starts the query on the worker thread. A click while
  // a query runs (only possible without a window's disabled button) is ignored.
  void OnQueryClicked();
  // Shows the current row of "超级列表框1" in the detail panes and remembers it.
  void OnResultDoubleClicked();
  // Opens the remembered result's address (for the web search, its redirect
  // target) in the browser; only http and https addresses are opened.
  void OnViewOriginalClicked();

  // True from a started query until its thread has ended.
  bool QueryRunning() const;
  // Returns at once. The running query, if any, writes nothing further to the
  // controls or the store, and its transfer in flight is aborted.
  void CancelQuery();
  // Blocks until the worker thread has ended.
  void WaitForQuery();

  const ResultStore& Store() const { return store_; }

 private:
  void QueryThreadEntry(std::stop_token stop);

  Controls& controls_;
  ResultStore store_;
  std::atomic<bool> running_{false};
  std::mutex stopMutex_;  // guards stop_ and orders it with the store's closing
  std::stop_source stop_;
  std::mutex workerMutex_;  // guards worker_ against a join from two threads
  std::thread worker_;
};

}  // namespace quenlit
