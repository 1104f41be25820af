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

// Every address that may open, in the form the browser gets; nullptr for one
// that must not open.
TEST(WebAddress, TheBrowserGetsOneSafeAddressOfTheSite) {
  const struct {
    std::string address;
    const char* open;
  } cases[] = {
      {"https://baike.baidu.com/item/New York", "https://baike.baidu.com/item/New%20York"},
      {"HTTP://h/a b\tc\n\"<>\\^`{|}", "HTTP://h/a%20b%09c%0A%22%3C%3E%5C%5E%60%7B%7C%7D"},
      {"https://h/a?b=c&d=%20#e@f", "https://h/a?b=c&d=%20#e@f"},
      {"https://h/x --new-window", "https://h/x%20--new-window"},
      {"https://h/\xCA\xD6\x81\x40\x81\x5C\x81\x7C", "https://h/\xCA\xD6\x81\x40\x81\x5C\x81\x7C"},
      {"https://\x81\x40.example/", "https://\x81\x40.example/"},  // "@" as a second byte
      {"https://h:8080/path/@x", "https://h:8080/path/@x"},
      {"https://www.baidu.com@evil.example/login", nullptr},
      {"http://user:pass@host/", nullptr},
      {"https://@host/", nullptr},
      {"https://www.baidu.com\\@evil.example/", nullptr},
      {"https://h?q@x", "https://h?q@x"},
      {"https://ex ample.test/", nullptr},
      {"https://h{x}/", nullptr},
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"https://", nullptr},
      {" https://h/", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> open = BrowserAddress(c.address);
    if (c.open == nullptr) {
      EXPECT_FALSE(open) << c.address << " -> " << open.value_or("");
    } else {
      EXPECT_EQ(open.value_or("(refused)"), c.open) << c.address;
    }
  }
}

}  // namespace
}  // namespace quenlit
