#include "platform/thread_priority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quenlit {
namespace {

constexpr int kLowestNice = 19;

}  // namespace

int ThreadNiceValue() {
  // On Linux a thread id names the thread alone, not its whole process.
  return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
}

void LowerThreadPriority(int steps) {
  errno = 0;
  const int current = ThreadNiceValue();
  if (errno != 0 || steps <= 0) return;
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), std::min(current + steps, kLowestNice));
}

}  // namespace quenlit
