#include "text/declared_charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quenlit {
namespace {

using enum CharsetFamily;

struct Case {
  const char* what;
  std::string input;
  DeclaredCharset expected;
};

void ExpectEach(const std::vector<Case>& cases, DeclaredCharset (*parse)(std::string_view)) {
  for (const Case& c : cases) {
    const DeclaredCharset got = parse(c.input);
    EXPECT_EQ(got.family, c.expected.family) << c.what;
    EXPECT_EQ(got.name, c.expected.name) << c.what;
  }
}

TEST(DeclaredCharset, LabelsFallIntoFamilies) {
  ExpectEach(
      {
          {"utf-8 any case, quoted", " \"UTF-8\" ", {kUtf8, "utf-8"}},
          {"utf8", "utf8", {kUtf8, "utf8"}},
          {"gbk", "GBK", {kCp936, "gbk"}},
          {"gb2312", "gb2312", {kCp936, "gb2312"}},
          {"gb18030", "GB18030", {kCp936, "gb18030"}},
          {"cp936", "CP936", {kCp936, "cp936"}},
          {"x-gbk", "x-gbk", {kCp936, "x-gbk"}},
          {"big5", "Big5", {kOther, "big5"}},
          {"latin-1", "ISO-8859-1", {kOther, "iso-8859-1"}},
          {"unknown to iconv", "no-such-charset", {}},
          {"empty", "", {}},
          {"inner space", "utf 8", {}},
          {"iconv suffix", "utf-8//TRANSLIT", {}},
          {"path", "../../etc/passwd", {}},
          {"too long", std::string(41, 'a'), {}},
      },
      NormalizeCharset);
}

TEST(DeclaredCharset, FromTheContentTypeHeader) {
  ExpectEach(
      {
          {"plain",
           "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=UTF-8\r\n\r\n",
           {kUtf8, "utf-8"}},
          {"lower-case name, quoted, no space",
           "HTTP/1.1 200 OK\r\ncontent-type: text/html;charset=\"gb2312\"\r\n\r\n",
           {kCp936, "gb2312"}},
          {"spaces around =, parameters after",
           "HTTP/1.1 200 OK\r\nCONTENT-TYPE: text/html; Charset = GB18030 ; q=1\r\n\r\n",
           {kCp936, "gb18030"}},
          {"a header that only starts alike",
           "HTTP/1.1 200 OK\r\nX-Content-Type-Options: charset=big5\r\nContent-Type: text/html; "
           "charset=gbk\r\n\r\n",
           {kCp936, "gbk"}},
          {"other charset",
           "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=Big5\r\n\r\n",
           {kOther, "big5"}},
          {"no charset", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n", {}},
          {"no content type", "HTTP/1.1 200 OK\r\nServer: x\r\n\r\n", {}},
          {"charset in another header", "HTTP/1.1 200 OK\r\nX-Note: charset=gbk\r\n\r\n", {}},
          {"empty block", "", {}},
      },
      CharsetFromHeaders);
}

TEST(DeclaredCharset, FromMetaTags) {
  const std::string filler(kMetaScanBytes, ' ');
  ExpectEach(
      {
          {"charset attribute", "<html><head><meta charset=\"utf-8\">", {kUtf8, "utf-8"}},
          {"upper case, unquoted", "<META CHARSET=gbk>", {kCp936, "gbk"}},
          {"http-equiv",
           R"(<meta http-equiv="Content-Type" content="text/html; charset=gb2312" />)",
           {kCp936, "gb2312"}},
          {"attributes reversed, single quotes",
           "<meta content='text/html;charset=big5' http-equiv=content-type>",
           {kOther, "big5"}},
          {"after other metas",
           R"(<meta name="viewport" content="width=device-width"><meta charset=utf-8>)",
           {kUtf8, "utf-8"}},
          {"quoted > inside a value",
           R"(<meta name="d" content="a>b"><meta charset='gbk'>)",
           {kCp936, "gbk"}},
          {"unusable first, usable second",
           R"(<meta charset="no such!"><meta charset=gbk>)",
           {kCp936, "gbk"}},
          {"content without http-equiv", R"(<meta name="d" content="charset=gbk">)", {}},
          {"refresh is not a content type",
           R"(<meta http-equiv="refresh" content="0;charset=gbk">)",
           {}},
          {"not a meta tag", "<metadata charset=gbk>", {}},
          {"past the scanned start", filler + "<meta charset=gbk>", {}},
          {"cut by the scanned start", filler.substr(10) + "<meta charset=gbk>", {}},
          {"unterminated quote", "<meta charset=\"gbk>", {}},
          {"no tag", "<html><body>charset=gbk</body></html>", {}},
      },
      CharsetFromMeta);
}

TEST(DeclaredCharset, TheHeaderComesFirst) {
  const std::string meta = "<meta charset=gbk>";
  const std::string utf8 = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n\r\n";
  const std::string bare = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n";
  const std::string bogus = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=\"x y\"\r\n\r\n";
  EXPECT_EQ(DeclaredPageCharset(utf8, meta).family, kUtf8);
  EXPECT_EQ(DeclaredPageCharset(bare, meta).family, kCp936);
  EXPECT_EQ(DeclaredPageCharset(bogus, meta).family, kCp936);
  EXPECT_EQ(DeclaredPageCharset(bare, "<p>").family, kNone);
}

}  // namespace
}  // namespace quenlit
