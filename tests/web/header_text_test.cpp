/*
 * Pins down the text helpers for headers and addresses with tables of input and expected result.
 * They work on plain strings, with no connection, and answer input that does not fit with an empty
 * string, a default or the text unchanged rather than an error. Matching is case-sensitive except
 * in NormalizeSetCookie, and a marker is not found inside a two-byte character.
 */
#include "web/header_text.h"

#include <gtest/gtest.h>

#include <string>

#include "text/escaped.h"

namespace quenlit {
namespace {

using testing::Escaped;

TEST(HeaderText, TextBetween) {
  struct Row {
    const char* name;
    std::string text, left, right, expected;
  };
  const Row rows[] = {
      {"cookie value", "a=1; b=2", "a=", ";", "1"},
      {"location line", "Location: /x\r\nServer: y", "Location: ", "\r\n", "/x"},
      {"first occurrence", "a=1; a=2;", "a=", ";", "1"},
      {"no left marker", "abc", "x", "c", ""},
      {"no right marker after left", "a=1", "a=", ";", ""},
      {"right marker right after left", "a=;", "a=", ";", ""},
      {"right marker only before left", "; a=1", "a=", ";", ""},
      {"case counts", "LOCATION: /x\r\n", "Location: ", "\r\n", ""},
      {"marker not found in a trail byte", "\x81;x;y;", ";", ";", "y"},
  };
  for (const Row& row : rows) {
    // The right marker is looked for after the left one, and if either is missing the result is
    // empty. In the last row "\x81;" is one character, so the first real ";" follows "x" and the
    // result is "y", not "x".
    EXPECT_EQ(TextBetween(row.text, row.left, row.right), row.expected)
        << row.name << ": " << Escaped(row.text);
  }
}

TEST(HeaderText, HeaderNameAndValue) {
  struct Row {
    std::string line, name, value;
  };
  const Row rows[] = {
      {"Accept: */*", "Accept", "*/*"},   {"Referer: https://a.b/", "Referer", "https://a.b/"},
      {"  X :  padded  ", "X", "padded"}, {"no colon", "", ""},
      {"A: 1\r\nB: 2", "A", "1\r\nB: 2"}, {"Empty:", "Empty", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(HeaderName(row.line), row.name) << Escaped(row.line);
    // The value is everything after the first colon with the outer blanks trimmed, even past a
    // line break: "A: 1\r\nB: 2" gives "1\r\nB: 2". Callers must pass a single line.
    EXPECT_EQ(HeaderValue(row.line), row.value) << Escaped(row.line);
  }
}

TEST(HeaderText, AddressParts) {
  struct Row {
    std::string address, host, hostWithPort;
    int port;
    std::string path;
  };
  const Row rows[] = {
      {"Host.A", "host.a", "host.a", 80, "/"},
      {"a.b/x", "a.b", "a.b", 80, "/x"},
      {"https://a.b:8443/x?y", "a.b", "a.b:8443", 8443, "/x?y"},
      {"https://a.b/", "a.b", "a.b", 443, "/"},
      {"HTTPS://Host.A/X", "host.a", "host.a", 443, "/X"},
      {"https://a.b/s?wd=1", "a.b", "a.b", 443, "/s?wd=1"},
      {"https://a.b", "a.b", "a.b", 443, "/"},
      {"http://a.b:81/p#frag", "a.b", "a.b:81", 81, "/p#frag"},
      {"http://a.b:8x1/", "a.b", "a.b:8x1", 8, "/"},
      {"http://a.b:x/", "a.b", "a.b:x", 0, "/"},
      {"http://A.b/Path/A.b", "a.b", "a.b", 80, "/Path/A.b"},
      {"http://h/x", "h", "h", 80, "/x"},
      {"https://a.b?x=1", "a.b", "a.b", 443, "/?x=1"},
      {"http://a.b:81#f", "a.b", "a.b:81", 81, "/#f"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(UrlHost(row.address), row.host) << row.address;
    EXPECT_EQ(UrlHost(row.address, true), row.hostWithPort) << row.address;
    // Without a port the scheme decides, 443 for https and otherwise 80. A malformed port is read
    // up to its first non-digit, so "8x1" gives 8 and "x" gives 0, while the host with port keeps
    // the text as written.
    EXPECT_EQ(UrlPort(row.address), row.port) << row.address;
    EXPECT_EQ(UrlPath(row.address), row.path) << row.address;
  }
}

TEST(HeaderText, AddDefaultHeader) {
  struct Row {
    const char* name;
    std::string block, expected;
  };
  const Row rows[] = {
      {"added", "X: 1", "X: 1\r\nReferer: u"},
      {"present", "Referer: v", "Referer: v"},
      {"other letter case still gets it", "referer: v", "referer: v\r\nReferer: u"},
      {"empty block gets a leading line break", "", "\r\nReferer: u"},
  };
  for (const Row& row : rows) {
    Text block = row.block;
    // The block is changed in place. The line break goes before the new line even when the block
    // is empty, and "referer:" does not count as present, so both spellings can end up in it.
    AddDefaultHeader(block, "Referer:", "Referer: u");
    EXPECT_EQ(block, row.expected) << row.name;
  }
}

TEST(HeaderText, NormalizeSetCookie) {
  EXPECT_EQ(NormalizeSetCookie("HTTP/1.1 200 OK\r\nset-cookie: a=1\r\nSET-COOKIE: b=2\r\n"),
            "HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nSet-Cookie: b=2\r\n");
  // "\x81s" is one character: no match begins on its trail byte.
  EXPECT_EQ(NormalizeSetCookie("\x81set-cookie: a"), "\x81set-cookie: a");
}

}  // namespace
}  // namespace quenlit
