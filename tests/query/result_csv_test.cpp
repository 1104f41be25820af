// The CSV records of results: quoting by RFC 4180, the fields of the JSON lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gbk_literal.h"
#include "query/result_csv.h"

namespace quenlit {
namespace {

using testing::G;

// A comma, a double quote, a line feed or a carriage return puts the field in quotes, and a quote
// inside is doubled, so a field of one quote comes out as four. Spaces and tabs alone do not.
// Bytes that are not UTF-8 become U+FFFD, and the cut-off pair E6 89 gives one such character, not
// two.
TEST(CsvField, QuotesOnlyWhatMustBeQuoted) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"plain", "plain"},
      {"手机 套", "手机 套"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
      {"line\nbreak", "\"line\nbreak\""},
      {"cr\rhere", "\"cr\rhere\""},
      {"tab\tkept", "tab\tkept"},
      {"bad\xFF", "bad\xEF\xBF\xBD"},  // stays valid UTF-8
      {"\xE6\x89", "\xEF\xBF\xBD"},
  };
  for (const auto& [field, expected] : cases) EXPECT_EQ(CsvField(field), expected) << field;
}

TEST(ResultCsv, HeaderAndRecordsAgree) {
  EXPECT_EQ(CsvHeader(false, false),
            "row,title,abstract,question,answer,address,text.title,text.abstract,"
            "text.question,text.answer,text.emphasis\r\n");
  // With both flags on, source comes right after row and open right after address.
  EXPECT_EQ(CsvHeader(true, true),
            "row,source,title,abstract,question,answer,address,open,text.title,text.abstract,"
            "text.question,text.answer,text.emphasis\r\n");

  Result result;
  result.title = G("[手机], 套");
  result.abstract = G("选『手机』套");
  result.question = G("#6手机#0, 套");
  result.answer = G("选#6手机#0套\"好\"");
  result.address = "https://example.com/q?a=1,2";
  // The text columns drop the brackets and colour marks, and the emphasis column is a JSON array
  // whose own quotes are doubled again by the CSV quoting.
  EXPECT_EQ(ResultCsv(0, result),
            "0,\"[手机], 套\",选『手机』套,\"#6手机#0, 套\",\"选#6手机#0套\"\"好\"\"\","
            "\"https://example.com/q?a=1,2\",\"手机, 套\",\"选手机套\"\"好\"\"\",\"手机, "
            "套\",\"选手机套\"\"好\"\"\","
            "\"[\"\"手机\"\"]\"\r\n");

  // Missing answer, address and open stay empty fields; the source follows the row.
  Result bare;
  bare.title = "t";
  bare.question = "t";
  // No emphasis is written as an empty JSON array, not as an empty field.
  EXPECT_EQ(ResultCsv(7, bare, true, std::nullopt, "百度知道"), "7,百度知道,t,,t,,,,t,,t,,[]\r\n");
}

}  // namespace
}  // namespace quenlit
