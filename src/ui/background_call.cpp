#include "ui/background_call.h"

#include "platform/thread_priority.h"
#include "web/abort_scope.h"

namespace quenlit {

BackgroundCall::~BackgroundCall() {
  Abandon();
  if (thread_.joinable()) thread_.join();
}

bool BackgroundCall::Launch(std::function<void()> call) {
  if (busy_ || abandoned_) return false;
  if (thread_.joinable()) thread_.join();  // it has handed its answer over
  busy_ = true;
  thread_ = std::thread([this, call = std::move(call)] {
    LowerThreadPriority(kBackgroundSteps);
    AbortScope abort([this] { return abandoned_.load(); });
    call();
  });
  return true;
}

}  // namespace quenlit
