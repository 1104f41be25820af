#include "bench/window_run.h"

#include <unistd.h>

#include <QEventLoop>
#include <QStatusBar>
#include <QTest>
#include <chrono>
#include <ctime>
#include <utility>

namespace quenlit {
namespace {

// CPU time the calling thread has used.
long long ThreadCpuNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

}  // namespace

long long MonotonicNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

long long RunUntil(const std::function<void()>& action, const std::function<bool()>& done,
                   Gap* worst) {
  QEventLoop loop;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  long long start = 0, last = 0, lastCpu = 0, elapsed = 0;
  QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
    const long long now = MonotonicNanoseconds(), cpu = ThreadCpuNanoseconds();
    if (worst && last && now - last > worst->wall) *worst = {now - last, cpu - lastCpu};
    last = now;
    lastCpu = cpu;
    if (start && done()) {
      elapsed = now - start;
      loop.quit();
    }
  });
  QTimer::singleShot(0, &loop, [&] {
    start = last = MonotonicNanoseconds();
    lastCpu = ThreadCpuNanoseconds();
    action();
  });
  tick.start(1);
  loop.exec();
  return elapsed;
}

KeyTypist::KeyTypist(QLineEdit& box, QString text, int intervalMs)
    : box_(box), text_(std::move(text)) {
  timer_.setInterval(intervalMs);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Type(); });
}

void KeyTypist::Start() {
  if (!Done()) timer_.start();
}

void KeyTypist::Type() {
  QTest::keyClick(&box_, text_[typed_++].toLatin1());
  lastKeyAt_ = MonotonicNanoseconds();
  if (typed_ == 1) firstKeyAt_ = lastKeyAt_;
  if (Done()) timer_.stop();
}

QLabel* StatePane(const WindowControls& controls) {
  for (QLabel* label : controls.statusBar->findChildren<QLabel*>()) {
    if (label->property("pane").toInt() == 0) return label;
  }
  return nullptr;
}

std::string SelfPath() {
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  self[length > 0 ? length : 0] = '\0';
  return self;
}

}  // namespace quenlit
