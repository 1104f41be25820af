#pragma once
// Work handed from any thread to the interface thread without waiting: run
// there later, in the order posted. The work is stored under a mutex and the
// interface thread is woken by a plain posted event, so the hand-over is
// visible to ThreadSanitizer (Qt's own queue is not built for it); the work
// is also destroyed on the interface thread.

#include <QObject>
#include <deque>
#include <functional>
#include <mutex>

namespace quenlit {

class UiThreadQueue {
 public:
  // Made on the interface thread; work still queued when it is destroyed
  // (there) is dropped. Posting must have ended before.
  UiThreadQueue();
  ~UiThreadQueue();
  UiThreadQueue(const UiThreadQueue&) = delete;
  UiThreadQueue& operator=(const UiThreadQueue&) = delete;

  void Post(std::function<void()> work);

 private:
  class Receiver : public QObject {
   public:
    explicit Receiver(UiThreadQueue& owner) : owner_(owner) {}

   protected:
    void customEvent(QEvent*) override { owner_.RunQueued(); }

   private:
    UiThreadQueue& owner_;
  };

  void RunQueued();

  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
  Receiver receiver_{*this};  // last: its events reach the members above
};

}  // namespace quenlit
