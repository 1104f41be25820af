// Base64, the charset stream and wire addresses.
#include <gtest/gtest.h>

#include <string>

#include "text/encoding.h"
#include "text/escaped.h"
#include "web/base64.h"
#include "web/text_stream.h"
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

TEST(WebCodec, TextStream) {
  struct Row {
    const char* name;
    std::string bytes, charset;
    bool known;
    std::string expected;  // UTF-8, compared as code page 936
  };
  const Row rows[] = {
      {"utf-8", "\xE4\xB8\xAD\xE6\x96\x87", "utf-8", true, "中文"},
      {"UTF8 in capitals", "\xE4\xB8\xAD", "UTF8", true, "中"},
      {"big5", "\xA4\xA4\xA4\xE5", "big5", true, "中文"},
      {"GBK by name", "\xD6\xD0", "GBK", true, "中"},
      {"latin-1", "caf\xE9", "iso-8859-1", true, "café"},
      {"a character code page 936 lacks", "\xDE", "iso-8859-1", true, "?"},
      {"invalid utf-8 keeps the rest",
       "a\xFF"
       "b\xE4\xB8\xAD",
       "utf-8", true, "a?b中"},
      {"invalid big5 keeps the rest",
       "a\xFF"
       "b",
       "big5", true, "a?b"},
      {"cut short at the end", "ab\xE4", "shift_jis", true, "ab?"},
      {"stops at a zero character", std::string("ab\0cd", 5), "utf-8", true, "ab"},
      {"unknown name leaves bytes", "\xD6\xD0", "no-such-charset", false, "中"},
      {"hostile name refused", "\xD6\xD0", "../../etc/x", false, "中"},
  };
  for (const Row& row : rows) {
    TextStream stream;
    stream.Write(row.bytes);
    EXPECT_EQ(stream.SetCharset(row.charset), row.known) << row.name;
    EXPECT_EQ(stream.ReadText(), Utf8ToAnsi(row.expected))
        << row.name << ": " << Escaped(row.bytes);
  }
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
