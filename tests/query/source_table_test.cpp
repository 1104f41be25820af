/*
 * Pins the texts and traits of the built-in source rows, which SourceTable builds from a set of
 * hosts. The first test changes one host and looks at names, search addresses, patterns and
 * prefixes, and the second compares the traits of the default table row by row. Both go by index,
 * so the order of the rows is fixed here too.
 */
#include "query/source_table.h"

#include <gtest/gtest.h>

#include "gbk_literal.h"

namespace quenlit {
namespace {

using testing::G;

TEST(SourceTable, RowsCarryTheHostsAndPatterns) {
  SiteHosts hosts;
  // Only this host is changed, so row 4 must show it, port included, while the other rows keep
  // their default hosts.
  hosts.WebSearchHost = "127.0.0.1:8443";
  const auto table = SourceTable(hosts);
  EXPECT_EQ(table[0].name, G("百度经验"));
  EXPECT_EQ(table[4].name, G("百度一下"));
  EXPECT_EQ(table[0].searchAddress, "https://jingyan.baidu.com/search?word=");
  EXPECT_EQ(table[0].questionPattern,
            R"re(target="_blank">(.*?)</a>.*\n<span class="succ-times">)re");
  EXPECT_EQ(table[1].searchAddress,
            "https://zhidao.baidu.com/search?ct=17&pn=0&tn=ikaslist&rn=10&fr=wwwt&word=");
  EXPECT_EQ(table[1].answerPattern, G("答：</i>(.*?)</dd>"));
  // The pattern spells out ten whitespace classes and then a starred one, so it wants at least ten
  // whitespace characters after the link.
  std::string tenSpaces;
  for (int i = 0; i < 10; ++i) tenSpaces += R"(\s)";
  EXPECT_EQ(table[2].questionPattern, R"re(" target="_blank">(.*?)</a>)re" + tenSpaces + R"(\s*)");
  EXPECT_EQ(table[2].addressPrefix, "https://baike.baidu.com");
  EXPECT_EQ(table[3].addressPattern,
            R"re(<a href="https://wenku.baidu.com/view(.*?).from=search")re");
  EXPECT_EQ(table[4].questionPattern,
            R"re(c-abstract">(.*?)</div>.*?{"title":"(.*?)","url":"(.*?)"}')re");
  EXPECT_EQ(table[4].addressPattern,
            R"re(http://127.0.0.1:8443/link.url=(.*?)" class="c-showurl)re");
  // The pattern captures what follows "url=" in an http link, and this prefix makes an https
  // address of it.
  EXPECT_EQ(table[4].addressPrefix, "https://127.0.0.1:8443/link?url=");
}

TEST(SourceTable, RowsCarryWhatSetsEachSourceApart) {
  using enum CharsetFamily;
  // The values are positional and follow the member order of SourceTraits. Row 0 alone
  // percent-encodes the keyword, rows 1 and 3 are in code page 936, and row 4 alone has its flags
  // on.
  const std::array<SourceTraits, kSourceCount> expected = {{
      {KeywordForm::kUtf8Percent, kUtf8, RequestHeaders::kBrowser, false, false, false, false, 10},
      {KeywordForm::kAsTyped, kCp936, RequestHeaders::kMinimal, false, false, false, false, 10},
      {KeywordForm::kAsTyped, kUtf8, RequestHeaders::kMinimal, false, false, false, false, 10},
      {KeywordForm::kAsTyped, kCp936, RequestHeaders::kMinimal, false, false, false, false, 10},
      {KeywordForm::kAsTyped, kUtf8, RequestHeaders::kMinimal, true, true, true, true, 10},
  }};
  const auto table = SourceTable();
  for (int i = 0; i < kSourceCount; ++i) EXPECT_EQ(table[i].traits, expected[i]) << "source " << i;
}

}  // namespace
}  // namespace quenlit
