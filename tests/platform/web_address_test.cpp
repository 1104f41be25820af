#include "platform/web_address.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quenlit
