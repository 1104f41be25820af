// Text for the terminal and for JSON: escaping, printable text, colour marks,
// display width, cutting and table layout.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/display_width.h"
#include "cli/styled_text.h"
#include "cli/terminal_info.h"
#include "cli/text_table.h"
#include "query/json_text.h"
#include "text/encoding.h"
#include "text/utf8_reader.h"

namespace quenlit {
namespace {

TEST(JsonString, EscapesAndRepairs) {
  struct Case {
    const char* name;
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"plain", "abc", R"("abc")"},
      {"quote and backslash", R"(a"b\c)", R"("a\"b\\c")"},
      {"named controls", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {"other controls", std::string("\x01\x1f\x00", 3), R"("\u0001\u001f\u0000")"},
      {"DEL and slash stay", "\x7f/", "\"\x7f/\""},
      {"CJK stays", "手机『套』", "\"手机『套』\""},
      {"lone continuation byte", "a\x80z", "\"a\xEF\xBF\xBDz\""},
      {"cut-off sequence", "\xE6\x89", "\"\xEF\xBF\xBD\""},
      {"overlong slash", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"surrogate", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"four bytes", "\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
  };
  for (const Case& c : cases) {
    const std::string json = JsonString(c.in);
    EXPECT_EQ(json, c.out) << c.name;
    EXPECT_TRUE(IsValidUtf8(json)) << c.name;
  }
  EXPECT_EQ(JsonStringOrNull(std::nullopt), "null");
}

TEST(PrintableText, KeepsLayoutAndTerminalSafe) {
  EXPECT_EQ(PrintableText("a\tb\nc\rd"), "a b c d");
  // An escape sequence from a page must not reach the terminal.
  EXPECT_EQ(PrintableText("\x1b[2Jx\x7f\xC2\x9B"), "\xEF\xBF\xBD[2Jx\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(PrintableText("\xFF"), "\xEF\xBF\xBD");
  // Valid characters stand as they are, a real U+FFFD too; what is not valid
  // (overlong, a surrogate, cut short at the end) is one U+FFFD per piece.
  EXPECT_EQ(PrintableText("标题 \xEF\xBF\xBD é"), "标题 \xEF\xBF\xBD é");
  EXPECT_EQ(PrintableText("a\xC0\xAF"
                          "b\xED\xA0\x80"),
            "a\xEF\xBF\xBD\xEF\xBF\xBD"
            "b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(PrintableText("题\xE9\xA2"), "题\xEF\xBF\xBD");
}

// The spans as "text" with emphasised runs in brackets, for comparison.
std::string Marked(const StyledText& text) {
  std::string out;
  for (const StyledSpan& span : text) out += span.emphasis ? "[" + span.text + "]" : span.text;
  return out;
}

TEST(ColourMarkedText, MarksStartAndEndEmphasis) {
  const auto marked = [](std::string_view utf8) {
    return Marked(ColourMarkedText(Utf8ToAnsi(utf8)));
  };
  EXPECT_EQ(marked("#6手机#0 套"), "[手机] 套");
  EXPECT_EQ(marked("选#6手机#0套#6壳"), "选[手机]套[壳]");
  EXPECT_EQ(marked("C# 教程 #1 #"), "C# 教程 #1 #");
  EXPECT_EQ(marked("#0#6#0"), "");
  // The site's own "#", doubled in the store.
  EXPECT_EQ(marked("#6C###0 与 ##号 ##0 ##6##"), "[C#] 与 #号 #0 #6#");
  EXPECT_EQ(Marked(PlainText(Utf8ToAnsi("#6x"))), "#6x");
  // Code page 936 bytes that are no character come out as "?", as invalid UTF-8 does.
  EXPECT_EQ(Marked(ColourMarkedText("a\xFF")), "a?");
}

TEST(DisplayWidth, CountsColumns) {
  struct Case {
    const char* text;
    int width;
  };
  for (const Case& c : std::vector<Case>{{"abc", 3},
                                         {"手机", 4},
                                         {"『』，。", 8},
                                         {"ＡＢ", 4},
                                         {"“x”", 3},
                                         {"e\xCC\x81", 1},
                                         {"한국", 4},
                                         {"\xF0\x9F\x98\x80", 2},
                                         {"\xF0\xA0\x80\x80", 2},
                                         {"a\u200Bb", 2},       // zero-width space
                                         {"€\xEF\xBF\xBD", 2},  // narrow three-byte ones
                                         {"\xE0\x80\x80", 3},   // overlong: three U+FFFD
                                         {"\xED\xA0\x80", 3},   // a surrogate: the same
                                         {"\xE6\x89", 1}}) {    // cut short
    EXPECT_EQ(DisplayWidth(std::string_view(c.text)), c.width) << c.text;
  }
}

TEST(RenderStyled, CutsByColumnsOnCharacterBoundaries) {
  const StyledText text = {{"ab", false}, {"手机", true}, {"cd", false}};  // 8 columns
  struct Case {
    int columns;
    bool pad;
    std::string out;
  };
  for (const Case& c : std::vector<Case>{{-1, true, "ab手机cd"},
                                         {8, true, "ab手机cd"},
                                         {10, true, "ab手机cd  "},
                                         {10, false, "ab手机cd"},
                                         {7, true, "ab手机…"},
                                         {6, true, "ab手 …"},  // the next wide one leaves a gap
                                         {5, true, "ab手…"},
                                         {1, true, "…"},
                                         {0, true, ""}}) {
    const std::string out = RenderStyled(text, c.columns, c.pad, false);
    EXPECT_EQ(out, c.out) << c.columns;
    if (c.columns >= 0 && c.pad) {
      EXPECT_EQ(DisplayWidth(std::string_view(out)), c.columns);
    }
  }
}

TEST(RenderStyled, ColoursEmphasisOnlyWhenAsked) {
  const StyledText text = ColourMarkedText(Utf8ToAnsi("选#6手机#0套"));
  EXPECT_EQ(RenderStyled(text, -1, false, true), "选\x1b[31m手机\x1b[39m套");
  EXPECT_EQ(RenderStyled(text, -1, false, false), "选手机套");
  EXPECT_EQ(RenderStyled(text, 10, true, true), "选\x1b[31m手机\x1b[39m套  ");
  // A cut inside the emphasis still ends the colour.
  EXPECT_EQ(RenderStyled(text, 5, true, true), "选\x1b[31m手\x1b[39m…");
}

TEST(ColumnWidths, TheLastColumnKeepsItsWidth) {
  struct Case {
    const char* name;
    std::vector<int> widest;
    int columns;
    std::optional<std::vector<int>> widths;  // nullopt: stacked
  };
  const std::vector<Case> cases = {
      {"no limit", {2, 30, 90, 40}, 0, std::vector<int>{2, 30, 90, 40}},
      {"fits", {2, 30, 90, 40}, 168, std::vector<int>{2, 30, 90, 40}},
      // 100 - 6 separator columns - 40 = 54: the index keeps 2, then 52 over
      // two gives 26 each.
      {"shared", {2, 30, 90, 40}, 100, std::vector<int>{2, 26, 26, 40}},
      // The title takes its 14 of a share of 16, the abstract the other 18.
      {"narrow column keeps its width", {2, 14, 90, 40}, 80, std::vector<int>{2, 14, 18, 40}},
      {"remainder to the first", {1, 50, 50, 10}, 42, std::vector<int>{1, 13, 12, 10}},
      {"just enough", {2, 30, 90, 40}, 72, std::vector<int>{2, 12, 12, 40}},
      {"one column short", {2, 30, 90, 40}, 71, std::nullopt},
      {"the last column alone is wider", {2, 30, 90, 140}, 80, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ColumnWidths(c.widest, c.columns), c.widths) << c.name;
}

TEST(WriteTable, AlignsColumnsByDisplayWidth) {
  const std::vector<TableRow> rows = {
      {PlainText("1"), PlainText(Utf8ToAnsi("手机套")), PlainText("x")},
      {PlainText("10"), PlainText("ab"), PlainText("")},
  };
  std::ostringstream out;
  WriteTable(rows, 0, false, out);
  EXPECT_EQ(out.str(), "1   手机套  x\n10  ab\n");
}

TEST(WriteTable, StacksRowsWhenTheTerminalIsTooNarrow) {
  const std::vector<TableRow> rows = {
      {PlainText("9"), ColourMarkedText(Utf8ToAnsi("#6手机#0套怎么选才好")), PlainText("abstract"),
       PlainText("https://example.com/a-long-address")},
      {PlainText("10"), PlainText("t"), PlainText(""), PlainText("https://e.x/b")},
  };
  std::ostringstream out;
  WriteTable(rows, 14, true, out);
  // Title and abstract cut to what is left beside the index; the address whole.
  EXPECT_EQ(out.str(),
            "9   \x1b[31m手机\x1b[39m套怎 …\n"
            "    abstract\n"
            "    https://example.com/a-long-address\n"
            "\n"
            "10  t\n"
            "    https://e.x/b\n");
}

TEST(WantsColour, ModeThenTerminalThenEnvironment) {
  struct Case {
    ColourMode mode;
    bool terminal, dumb, noColour;
    bool colour;
  };
  const std::vector<Case> cases = {
      {ColourMode::kAuto, true, false, false, true},
      {ColourMode::kAuto, false, false, false, false},
      {ColourMode::kAuto, true, true, false, false},
      {ColourMode::kAuto, true, false, true, false},
      {ColourMode::kAlways, false, true, true, true},
      {ColourMode::kNever, true, false, false, false},
  };
  for (const Case& c : cases) {
    TerminalInfo terminal;
    terminal.stdoutIsTerminal = c.terminal;
    terminal.dumb = c.dumb;
    terminal.noColour = c.noColour;
    EXPECT_EQ(WantsColour(c.mode, terminal), c.colour)
        << static_cast<int>(c.mode) << c.terminal << c.dumb << c.noColour;
  }
}

}  // namespace
}  // namespace quenlit
