#include "platform/qt/ui_thread_queue.h"

#include <QCoreApplication>
#include <QEvent>

namespace quenlit {

UiThreadQueue::UiThreadQueue() = default;

UiThreadQueue::~UiThreadQueue() = default;

void UiThreadQueue::Post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  QCoreApplication::postEvent(&receiver_, new QEvent(QEvent::User));
}

void UiThreadQueue::RunQueued() {
  std::deque<std::function<void()>> ready;
  {
    std::lock_guard lock(mutex_);
    ready.swap(queue_);
  }
  for (std::function<void()>& work : ready) work();
}

}  // namespace quenlit
