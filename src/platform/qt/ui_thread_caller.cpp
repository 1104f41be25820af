#include "platform/qt/ui_thread_caller.h"

#include <QCoreApplication>
#include <QEvent>

namespace quenlit {

UiThreadCaller::UiThreadCaller() = default;

UiThreadCaller::~UiThreadCaller() {
  Shutdown();
}

void UiThreadCaller::Shutdown() {
  std::lock_guard lock(mutex_);
  shutDown_ = true;
  queue_.clear();
  finished_.notify_all();
}

void UiThreadCaller::Run(std::function<void()> work) {
  auto pending = std::make_shared<Pending>();
  pending->work = std::move(work);
  {
    std::lock_guard lock(mutex_);
    if (shutDown_) return;
    queue_.push_back(pending);
  }
  QCoreApplication::postEvent(&receiver_, new QEvent(QEvent::User));
  std::unique_lock lock(mutex_);
  // Work that has started refers to the caller's frame: wait for its end even
  // when a shutdown comes meanwhile.
  finished_.wait(lock, [&] { return pending->done || (shutDown_ && !pending->started); });
}

void UiThreadCaller::RunQueued() {
  std::shared_ptr<Pending> pending;
  {
    std::lock_guard lock(mutex_);
    if (shutDown_ || queue_.empty()) return;
    pending = queue_.front();
    queue_.pop_front();
    pending->started = true;
  }
  pending->work();
  std::lock_guard lock(mutex_);
  pending->done = true;
  finished_.notify_all();
}

}  // namespace quenlit
