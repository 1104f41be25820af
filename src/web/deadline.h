#pragma once
// A point in time by which some work must be done: a page across all its
// redirect hops, or a whole query across its pages. Handed down to each
// transfer as the time it has left, so that several transfers running at
// once can share one. A plain value; safe to copy between threads.

#include <algorithm>
#include <chrono>

namespace quenlit {

class Deadline {
 public:
  using Clock = std::chrono::steady_clock;

  // `span` from now.
  static Deadline In(std::chrono::milliseconds span) { return Deadline(Clock::now() + span); }

  // The earlier of this deadline and `span` from now.
  Deadline Within(std::chrono::milliseconds span) const {
    return Deadline(std::min(at_, Clock::now() + span));
  }

  // What is left, rounded up to whole milliseconds; zero once it has passed.
  std::chrono::milliseconds Remaining() const {
    const Clock::duration left = at_ - Clock::now();
    return left <= Clock::duration::zero() ? std::chrono::milliseconds::zero()
                                           : std::chrono::ceil<std::chrono::milliseconds>(left);
  }

  bool Passed() const { return Clock::now() >= at_; }

 private:
  explicit Deadline(Clock::time_point at) : at_(at) {}

  Clock::time_point at_;
};

}  // namespace quenlit
