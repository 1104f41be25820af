#pragma once
// The window benchmarks' hands and clock: a loop turned until a condition
// holds, keys typed as a user types them, the state pane read, and this
// program's own path for starting it again in a window role.

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTimer>
#include <functional>
#include <string>

#include "ui/window_controls.h"

namespace quenlit {

// CLOCK_MONOTONIC in nanoseconds (steady_clock's), the same in every process.
long long MonotonicNanoseconds();

// The longest time the loop did not turn, and how much of it the interface
// thread spent running (the rest it waited for a core).
struct Gap {
  long long wall = 0, busy = 0;
};

// Turns the event loop until `done()` holds, checking every millisecond, with
// `action` run from the loop first. Returns the nanoseconds from the start of
// `action` to `done()` first seen; `*worst` (when given) grows to the longest
// time between two checks, that is the longest the loop did not turn.
long long RunUntil(const std::function<void()>& action, const std::function<bool()>& done,
                   Gap* worst = nullptr);

// Clicks the characters of `text` (Latin-1) into `box` one at a time, one
// every `intervalMs`, from a timer of its own: the handlers the keys run may
// turn the loop themselves. `box` must outlive the typist.
class KeyTypist {
 public:
  KeyTypist(QLineEdit& box, QString text, int intervalMs);
  // The first key goes one interval from now.
  void Start();
  bool Done() const { return typed_ == text_.size(); }
  // MonotonicNanoseconds() at the first and the last key; 0 before they went.
  long long firstKeyAt() const { return firstKeyAt_; }
  long long lastKeyAt() const { return lastKeyAt_; }

 private:
  void Type();

  QLineEdit& box_;
  const QString text_;
  QTimer timer_;
  qsizetype typed_ = 0;
  long long firstKeyAt_ = 0, lastKeyAt_ = 0;
};

// The status bar's state pane (pane 0); nullptr when it has none.
QLabel* StatePane(const WindowControls& controls);

// The path of the running program.
std::string SelfPath();

}  // namespace quenlit
