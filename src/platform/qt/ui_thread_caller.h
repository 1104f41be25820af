#pragma once
// Runs work on the user-interface thread for callers on other threads and
// waits for it, as widgets may only be touched on that thread. A call made on
// the user-interface thread runs at once.
//
// No deadlock at exit: after Shutdown no more work runs, and a waiting caller
// whose work had not started returns the empty value of its result type. The
// user-interface thread must keep handling events, or call Shutdown, before it
// waits for a thread that may be inside Call.

#include <QObject>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>

namespace quenlit {

class UiThreadCaller {
 public:
  // Binds to the calling thread, which must run a Qt event loop.
  UiThreadCaller();
  ~UiThreadCaller();  // shuts down first
  UiThreadCaller(const UiThreadCaller&) = delete;
  UiThreadCaller& operator=(const UiThreadCaller&) = delete;

  bool OnUiThread() const { return QThread::currentThread() == receiver_.thread(); }

  // `work()` on the user-interface thread; its result, or a value-initialised
  // result when shut down before the work started.
  template <typename Work>
  std::invoke_result_t<Work> Call(Work&& work) {
    using Result = std::invoke_result_t<Work>;
    if (OnUiThread()) return work();
    if constexpr (std::is_void_v<Result>) {
      Run(std::function<void()>(std::forward<Work>(work)));
    } else {
      Result result{};
      Run([&] { result = work(); });
      return result;
    }
  }

  // From the user-interface thread: work queued but not started is dropped,
  // its callers released; later calls from other threads return at once.
  void Shutdown();

 private:
  struct Pending {
    std::function<void()> work;
    bool started = false;
    bool done = false;
  };

  // Takes the wake-up events of Run on the user-interface thread. Nothing but
  // the event's arrival is handed over through Qt's queue, which a thread
  // checker cannot see into; the work itself goes through queue_.
  class Receiver final : public QObject {
   public:
    explicit Receiver(UiThreadCaller& owner) : owner_(owner) {}

   protected:
    void customEvent(QEvent*) override { owner_.RunQueued(); }

   private:
    UiThreadCaller& owner_;
  };

  void Run(std::function<void()> work);  // from a thread other than the UI thread
  void RunQueued();                      // on the UI thread

  Receiver receiver_{*this};
  std::mutex mutex_;
  std::condition_variable finished_;
  std::deque<std::shared_ptr<Pending>> queue_;
  bool shutDown_ = false;
};

}  // namespace quenlit
