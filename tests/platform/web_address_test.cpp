#include "platform/web_address.h"

#include <gtest/gtest.h>

#include "platform/tick_count.h"

#include <chrono>
#include <thread>

namespace quenlit {
namespace {

TEST(WebAddress, OnlyWebPagesMayOpen) {
  const struct {
    const char* address;
    bool open;
  } cases[] = {
      {"http://example.com/", true},
      {"https://example.com/a?b=c&d=%20", true},
      {"HTTPS://Example.com", true},
      {"https://", false},
      {"", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"/usr/bin/xterm", false},
      {"ftp://example.com/", false},
      {"https://example.com/ --new-window", false},
      {"https://example.com/\nfile:///etc/passwd", false},
      {" https://example.com/", false},
      {"httpx://example.com/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWebAddress(c.address), c.open) << c.address;
}

TEST(TickCount, CountsMillisecondsOfASteadyClock) {
  const std::uint32_t start = TickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::uint32_t elapsed = TickCount() - start;
  EXPECT_GE(elapsed, 20u);
  EXPECT_LT(elapsed, 10000u);
}

}  // namespace
}  // namespace quenlit
