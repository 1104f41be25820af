#include "platform/qt/rtf_reader.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <memory>
#include <string>
#include <vector>

#include "query/rich_text.h"
#include "text/encoding.h"

namespace quenlit {
namespace {

struct ColourRun {
  std::string text;  // UTF-8
  QColor colour;     // invalid: the automatic colour
  bool operator==(const ColourRun& other) const {
    return text == other.text && colour == other.colour;
  }
};

void PrintTo(const ColourRun& run, std::ostream* out) {
  *out << "\"" << run.text << "\" "
       << (run.colour.isValid() ? run.colour.name().toStdString() : "auto");
}

const QColor kRed(255, 0, 0);

std::unique_ptr<QTextDocument> Read(std::string_view rtf) {
  auto document = std::make_unique<QTextDocument>();
  QTextCursor cursor(document.get());
  InsertRtf(cursor, rtf);
  return document;
}

// Runs of equal colour, blocks joined with "\n".
std::vector<ColourRun> Runs(const QTextDocument& document) {
  std::vector<ColourRun> runs;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block != document.begin()) runs.push_back({"\n", {}});
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QBrush brush = fragment.charFormat().foreground();
      const QColor colour = brush.style() == Qt::NoBrush ? QColor() : brush.color();
      const std::string text = fragment.text().toStdString();
      if (!runs.empty() && runs.back().colour == colour && runs.back().text != "\n") {
        runs.back().text += text;
      } else {
        runs.push_back({text, colour});
      }
    }
  }
  return runs;
}

std::string PlainText(std::string_view rtf) {
  return Read(rtf)->toPlainText().toStdString();
}

TEST(RtfReaderTest, ReadsTheColouredTextTheDetailPanesGet) {
  const struct {
    const char* marked;  // UTF-8 colour-marked text
    std::vector<ColourRun> runs;
  } cases[] = {
      {"#0abc#6kw#0def", {{"abc", {}}, {"kw", kRed}, {"def", {}}}},
      {"#0#6手机#0 套", {{"", {}}, {"手机", kRed}, {" 套", {}}}},
      {"#0问题：", {{"问题：", {}}}},
      // Braces and backslashes, also as the second byte of a two-byte character.
      {"#0a{b}c\\d #6誠{調}亄乗#0\\", {{"a{b}c\\d ", {}}, {"誠{調}亄乗", kRed}, {"\\", {}}}},
      {"#0C##语言{x}#6C##", {{"C#语言{x}", {}}, {"C#", kRed}}},  // "##": a literal "#"
      {"#2green#9lime#1white",
       {{"green", QColor(0, 181, 46)},
        {"lime", QColor(128, 255, 0)},
        {"white", QColor(255, 255, 255)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.marked);
    std::vector<ColourRun> runs = Runs(*Read(ColouredRtf(Utf8ToAnsi(c.marked))));
    std::erase_if(runs, [](const ColourRun& run) { return run.text.empty(); });
    std::vector<ColourRun> expected = c.runs;
    std::erase_if(expected, [](const ColourRun& run) { return run.text.empty(); });
    EXPECT_EQ(runs, expected);
  }
}

// Halves of characters (cut by a mark, or a lead byte at the end) show as one
// replacement each and take neither the text after them nor the closing brace.
TEST(RtfReaderTest, ABrokenCharacterSpoilsNothingAfterIt) {
  const struct {
    Text marked;
    const char* text;  // UTF-8
  } cases[] = {
      {Utf8ToAnsi("#0标题") + "\xD3", "标题?"},  // read back as any byte that is no character
      {Utf8ToAnsi("#0标题") + "\xD3" + "#6", "标题?"},
      {Utf8ToAnsi("#0C#语言{x}"), "C\uFFFD \uFFFD言{x}"},
      {Utf8ToAnsi("#0…#语}尾巴"), "…\uFFFD \uFFFD}尾巴"},
  };
  for (const auto& c : cases) {
    const std::string rtf = ColouredRtf(c.marked);
    EXPECT_EQ(PlainText(rtf), c.text) << rtf;
    EXPECT_EQ(PlainText(rtf + "after the end"), c.text) << rtf;
  }
}

TEST(RtfReaderTest, TakesFontAndSizeFromTheDocument) {
  const auto document = Read(ColouredRtf(Utf8ToAnsi("#0问题#6词")));
  const QTextBlock block = document->begin();
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextCharFormat format = it.fragment().charFormat();
    ASSERT_FALSE(format.fontFamilies().toStringList().isEmpty());
    EXPECT_EQ(format.fontFamilies().toStringList().front(), QString::fromUtf8("宋体"));
    EXPECT_DOUBLE_EQ(format.fontPointSize(), 9.0);
  }
  const auto larger =
      Read(R"({\rtf1{\fonttbl{\f0 A;}{\f1\fcharset0 Times New Roman;}}\f1\fs40 big})");
  const QTextCharFormat format = larger->begin().begin().fragment().charFormat();
  EXPECT_EQ(format.fontFamilies().toStringList().front(), QStringLiteral("Times New Roman"));
  EXPECT_DOUBLE_EQ(format.fontPointSize(), 20.0);
}

TEST(RtfReaderTest, DecodesEscapesAndSkipsWhatIsNotText) {
  const struct {
    const char* rtf;
    const char* text;  // UTF-8
  } cases[] = {
      {R"({\rtf1\ansi\ansicpg936 \'ce\'ca\'cc\'e2})", "问题"},
      {R"({\rtf1 a\par b\line c\tab d})", "a\nb\nc\td"},
      {R"({\rtf1 one\unknownword42 two\zz-7 three})", "onetwothree"},
      {R"({\rtf1 a{\*\generator Msftedit;}b{\*\x{nested}{\y deeper}}c})", "abc"},
      {R"({\rtf1{\stylesheet{\s0 Normal;}}{\info{\title T}}x})", "x"},
      {R"({\rtf1 \{\}\\})", "{}\\"},
      {R"({\rtf1\uc1 \u38382?\u-26472?!})", "问题!"},
      {R"({\rtf1 a{\cf6 b}c})", "abc"},
      {"plain \xce\xca text", "plain 问 text"},
      // Malformed: an unclosed group, a cut escape, a lone backslash.
      {R"({\rtf1 open{\b more)", "openmore"},
      {R"({\rtf1 cut\'c)", "cut"},
      {"{\\rtf1 end\\", "end"},
      {R"({\rtf1 a}b)", "a"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlainText(c.rtf), c.text) << c.rtf;
  }
}

TEST(RtfReaderTest, ColoursFollowGroups) {
  const std::string rtf = std::string(kRtfHeader) + R"(\cf6 red{\cf2 green}red again\plain auto})";
  const std::vector<ColourRun> runs = Runs(*Read(rtf));
  const std::vector<ColourRun> expected = {
      {"red", kRed}, {"green", QColor(0, 181, 46)}, {"red again", kRed}, {"auto", {}}};
  EXPECT_EQ(runs, expected);
}

TEST(RtfReaderTest, SurvivesHostileNesting) {
  std::string rtf = "{\\rtf1 ";
  rtf.append(100000, '{');
  rtf += "deep";
  rtf.append(100000, '}');
  EXPECT_EQ(PlainText(rtf), "deep");
}

}  // namespace
}  // namespace quenlit
