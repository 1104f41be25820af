#pragma once
// One call at a time off the interface thread, for work that waits on the
// network: it runs on a thread of its own at background priority, its answer
// is handed back to the interface thread, and once abandoned the work's
// transfers are aborted and its answer dropped. User-interface thread only.

#include <atomic>
#include <functional>
#include <thread>
#include <utility>

#include "platform/qt/ui_thread_queue.h"

namespace quenlit {

class BackgroundCall {
 public:
  BackgroundCall() = default;
  // Abandons the call under way and waits for its thread, which then ends
  // within tens of milliseconds.
  ~BackgroundCall();
  BackgroundCall(const BackgroundCall&) = delete;
  BackgroundCall& operator=(const BackgroundCall&) = delete;

  // Runs `work` (copyable, returning a value) on a new thread and hands its
  // result to `deliver` here, unless abandoned meanwhile. False, and nothing
  // runs, while a call is under way or once abandoned.
  template <typename Work, typename Deliver>
  bool Start(Work work, Deliver deliver) {
    return Launch([this, work = std::move(work), deliver = std::move(deliver)]() mutable {
      auto result = work();
      replies_.Post([this, result = std::move(result), deliver = std::move(deliver)]() mutable {
        busy_ = false;
        if (!abandoned_) deliver(std::move(result));
      });
    });
  }

  // Whether a call is under way (its answer not yet handed back).
  bool Busy() const { return busy_; }
  // From now on the call under way is aborted, its answer dropped and no
  // call starts.
  void Abandon() { abandoned_ = true; }

 private:
  bool Launch(std::function<void()> call);

  UiThreadQueue replies_;  // answers die with it
  bool busy_ = false;
  std::atomic<bool> abandoned_{false};
  std::thread thread_;  // last: joined before the members above go
};

}  // namespace quenlit
