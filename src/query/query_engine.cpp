#include "query/query_engine.h"

#include "platform/control_names.h"
#include "query/cancellable_controls.h"
#include "query/detail_view.h"
#include "query/query_worker.h"
#include "query/source_table.h"
#include "query/system_texts.h"
#include "web/abort_scope.h"

namespace quenlit {

QueryEngine::QueryEngine(Controls& controls) : controls_(controls) {}

QueryEngine::~QueryEngine() {
  CancelQuery();
  WaitForQuery();
}

void QueryEngine::SelectSource() {
  quenlit::SelectSource(controls_);
}

void QueryEngine::OnQueryClicked() {
  controls_.ShowBusyCursor();
  if (controls_.GetText(names::kKeywordBox).empty()) return;
  std::lock_guard lock(workerMutex_);
  if (running_.load()) {
    std::lock_guard stopLock(stopMutex_);
    if (!stop_.stop_requested()) return;
  }
  if (worker_.joinable()) worker_.join();  // ended, or cancelled and ending
  controls_.SetEnabled(names::kQueryButton, false);
  // Pane 0 is written before the thread starts: a query that fails at once
  // must not have its "状态：失败" overwritten by this text.
  controls_.SetPaneText(names::kStatusBar, 0, Texts().stateBusy);
  std::stop_token stop;
  {
    std::lock_guard stopLock(stopMutex_);
    stop_ = std::stop_source();
    stop = stop_.get_token();
    store_.Open();
    running_ = true;
  }
  worker_ = std::thread([this, stop] { QueryThreadEntry(stop); });
}

void QueryEngine::QueryThreadEntry(std::stop_token stop) {
  {
    AbortScope abort([stop] { return stop.stop_requested(); });
    CancellableControls controls(controls_, stop);
    RunQuery(controls, store_, stop);
  }
  std::lock_guard lock(stopMutex_);
  // Nothing of this query writes any more: the double-click may again.
  if (stop.stop_requested()) store_.Open();
  running_ = false;
}

void QueryEngine::OnResultDoubleClicked() {
  ShowSelectedResult(controls_, store_);
}

void QueryEngine::OnViewOriginalClicked() {
  OpenSelectedResult(controls_, store_);
}

bool QueryEngine::QueryRunning() const {
  return running_.load();
}

void QueryEngine::CancelQuery() {
  std::lock_guard lock(stopMutex_);
  if (!running_) return;
  store_.Close();
  stop_.request_stop();
}

void QueryEngine::WaitForQuery() {
  std::lock_guard lock(workerMutex_);
  if (worker_.joinable()) worker_.join();
}

}  // namespace quenlit
