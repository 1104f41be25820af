#include "platform/thread_priority.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace quenlit {
namespace {

// Each case runs on a thread of its own: the test's own thread keeps its
// priority.
TEST(LowerThreadPriority, LowersTheCallerAloneAndWhatItStartsAfterwards) {
  const int start = ThreadNiceValue();
  struct Case {
    int steps;
    int expected;
  };
  for (const Case& c :
       {Case{5, std::min(start + 5, 19)}, Case{0, start}, Case{-3, start}, Case{100, 19}}) {
    int lowered = -100, child = -100;
    std::thread([&] {
      LowerThreadPriority(c.steps);
      lowered = ThreadNiceValue();
      std::thread([&] { child = ThreadNiceValue(); }).join();
    }).join();
    EXPECT_EQ(lowered, c.expected) << c.steps;
    EXPECT_EQ(child, c.expected) << c.steps;
  }
  EXPECT_EQ(ThreadNiceValue(), start);
}

}  // namespace
}  // namespace quenlit
