#include "query/html_to_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gbk_literal.h"

namespace quenlit {
namespace {

using testing::G;

TEST(HtmlToText, GivesTheTextABrowserShows) {
  const struct {
    Text html, text;
  } cases[] = {
      {"", ""},
      {"a<b>b</B>c", "abc"},
      {"  a \n\t b  ", "a b"},
      {"a&amp;b&lt;c&gt;&quot;&#47;&#x4e2d;&unknown;", G("a&b<c>\"/中&unknown;")},
      {"a&nbsp;&nbsp;b&nbsp;", "a  b "},
      {"a<br>b<BR/><br>c", "a\nb\n\nc"},
      {"<div>a</div> <div> b </div>c", "a\nb\nc"},
      {"x<p>b</p><p></p><ul><li>1</li><li>2</li></ul>", "x\nb\n1\n2"},
      {"<script>var a='<b>';</script>a<style>p{color:red}</style><!-- c -->", "a"},
      {"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "a b\nc"},
      {G("中<em>文</em> #6kw#0"), G("中文 #6kw#0")},
      {G("  中 \n\t文€  a "), G("中 文€ a")},  // no markup: laid out as it came
      {"a\xFF  b\x81", "a? b?"},               // bytes of no character
      {"&#x1F600;x", "?x"},
      {"<div><span>a</div>b</span>", "a\nb"},
      {"a < b <", "a < b <"},
      {"</p></body></html>z<html>", "z"},
      {"<title>t</title><head>h</head>a", "ha"},
      {"a\x03 b\x7F\x0B\tc\r\nd", "a? b?? c d"},  // controls as the parser shows them
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlToText(c.html), c.text) << c.html;
}

// The cap on markup counts tags, not "<" bytes; past it the tags go and the
// text stays.
TEST(HtmlToText, ManyTagsOrLessThanSignsKeepAllTheirText) {
  const auto repeat = [](std::string_view piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
  };
  const struct {
    std::string html, text;
  } cases[] = {
      {repeat("<b>w</b> ", 300) + "end", repeat("w ", 300) + "end"},
      {repeat("1<2 ", 1000), repeat("1<2 ", 999) + "1<2"},
      {repeat("<i>x</i>", 600) + "<p>tail</p> 1 < 2 &amp; <!-- c -->",
       repeat("x", 600) + "tail 1 < 2 &"},
      {repeat("<br>", 600) + "a<b", repeat("\n", 512) + "a"},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlToText(c.html), c.text) << c.html.substr(0, 40);
}

TEST(HtmlToText, HostileInputCostsLittleAndKeepsItsBeginning) {
  // Deep nesting makes the parser's work grow with the square of the depth.
  std::string deep = "x";
  for (int i = 0; i < 100000; ++i) deep += "<div><b>y";
  const Text text = HtmlToText(deep);
  EXPECT_EQ(text.substr(0, 3), "x\ny");
  EXPECT_EQ(std::count(text.begin(), text.end(), 'y'), 100000) << "the text past the cap kept";
  // Dropping a tag must not put another one together.
  std::string rebuilt;
  for (int i = 0; i < 2000; ++i) rebuilt += "<<b>b>";
  const Text rebuiltText = HtmlToText(rebuilt);
  std::string shown;
  for (int i = 0; i < 2000; ++i) shown += "<b>";
  EXPECT_EQ(rebuiltText, shown);
  EXPECT_EQ(HtmlToText(std::string(1000, '\0') + "a"), "a");
  EXPECT_EQ(HtmlToText("\x81"), "?") << "a lone lead byte";
}

}  // namespace
}  // namespace quenlit
