// Base64 and wire addresses.
#include <gtest/gtest.h>

#include <string>

#include "text/encoding.h"
#include "text/escaped.h"
#include "web/base64.h"
#include "web/wire_address.h"

namespace quenlit {
namespace {

using testing::Escaped;

TEST(WebCodec, Base64Encode) {
  const std::pair<std::string, std::string> rows[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"user:pass word", "dXNlcjpwYXNzIHdvcmQ="},
      {std::string("\xFF\x00\xFE", 3), "/wD+"},
  };
  for (const auto& [bytes, expected] : rows)
    EXPECT_EQ(Base64Encode(bytes), expected) << Escaped(bytes);
}

TEST(WebCodec, WireAddress) {
  const std::pair<std::string, std::string> rows[] = {
      {"http://a.b/s?wd=x&pn=10", "http://a.b/s?wd=x&pn=10"},
      {"http://a.b/s?wd=a b", "http://a.b/s?wd=a%20b"},
      {"http://a.b/s?q=%E4&x", "http://a.b/s?q=%E4&x"},
      {"http://a.b/" + Utf8ToAnsi("中文"), "http://a.b/%E4%B8%AD%E6%96%87"},
      {"http://a.b/\x81\x41z",
       "http://a.b/%E4%B8%84z"},  // the trail byte 0x41 belongs to the character
      {"http://a.b/\t\x7F\r\n", "http://a.b/%09%7F%0D%0A"},
  };
  for (const auto& [address, expected] : rows) {
    EXPECT_EQ(WireAddress(address), expected) << Escaped(address);
  }
}

TEST(WebCodec, ParseWebAddress) {
  struct Row {
    std::string address;
    bool valid;
    std::string host;
  };
  const Row rows[] = {
      {"http://Example.COM/x?y=1", true, "example.com"},
      {"HTTPS://a.b:8443", true, "a.b"},
      {"a.b/x", false, ""},
      {"ftp://a.b/x", false, ""},
      {"http://", false, ""},
      {"http://a.b:99999/", false, ""},
      {"", false, ""},
  };
  for (const Row& row : rows) {
    std::optional<WebAddress> parsed = ParseWebAddress(row.address);
    ASSERT_EQ(parsed.has_value(), row.valid) << row.address;
    if (parsed) {
      EXPECT_EQ(parsed->host, row.host) << row.address;
    }
  }
}

}  // namespace
}  // namespace quenlit
