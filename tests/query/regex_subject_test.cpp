// One prepared page serves several patterns exactly as the page itself would.

#include "text/regex_subject.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "gbk_literal.h"
#include "text/encoding.h"
#include "text/escaped.h"
#include "text/regex_object.h"

namespace quenlit {
namespace {

using testing::Escaped;
using testing::G;

PageBuffer Pages(const std::vector<std::string>& pieces) {
  PageBuffer pages;
  for (const std::string& piece : pieces) pages.Append(piece);
  return pages;
}

std::vector<std::size_t> Ends(const std::vector<std::string>& pieces) {
  std::vector<std::size_t> ends;
  for (const std::string& piece : pieces)
    ends.push_back((ends.empty() ? 0 : ends.back()) + piece.size());
  return ends;
}

TEST(RegexSubject, ServesSeveralPatternsAsThePlainTextDoes) {
  const Text page = G("<a>标题一</a>\n<p>摘要 one</p>\n<a>Title 2</a><p>摘要二</p>");
  const RegexSubject prepared(page);
  EXPECT_EQ(prepared.text(), page);
  const struct {
    const char* pattern;
    bool multiline;
  } patterns[] = {{"<a>(.*?)</a>", true}, {"<P>(.*?)</p>", true}, {"^<(.)>", false}, {"(", true}};
  for (const auto& p : patterns) {
    RegexObject shared, plain;
    EXPECT_EQ(shared.Create(p.pattern, prepared, {.multiline = p.multiline}),
              plain.Create(p.pattern, page, {.multiline = p.multiline}));
    ASSERT_EQ(shared.MatchCount(), plain.MatchCount()) << p.pattern;
    for (int i = 1; i <= plain.MatchCount(); ++i) {
      EXPECT_EQ(shared.SubMatchView(i, 1), plain.SubMatchView(i, 1));
    }
  }
  RegexObject outlives;
  {
    const RegexSubject temporary(page);
    outlives.Create("<p>(.*?)</p>", temporary);
  }
  EXPECT_EQ(outlives.SubMatchView(2, 1), G("摘要二")) << "the object keeps the text alive";
}

// A text moved in is the subject's text itself, not a copy, and serves as the
// copied one does.
TEST(RegexSubject, FromTextKeepsTheTextMovedIn) {
  Text page = G("<a>标题一</a><p>摘要</p>");
  page.append(64 * 1024, ' ');  // beyond any in-place small-string storage
  const RegexSubject copied(page);
  const char* const storage = page.data();
  const RegexSubject moved = RegexSubject::FromText(std::move(page));
  EXPECT_EQ(moved.text().data(), storage);
  EXPECT_EQ(moved.text(), copied.text());
  EXPECT_EQ(moved.prepared()->utf8, copied.prepared()->utf8);
  RegexObject a, b;
  ASSERT_TRUE(a.Create("<p>(.*?)</p>", moved));
  ASSERT_TRUE(b.Create("<p>(.*?)</p>", copied));
  EXPECT_EQ(a.SubMatchView(1, 1), b.SubMatchView(1, 1));
  EXPECT_EQ(a.SubMatchView(1, 1), G("摘要"));
  EXPECT_EQ(a.SubMatchView(1, 1).data(), moved.text().data() + moved.text().find(G("摘要")))
      << "a view into the text moved in";
}

// A subject kept only for group reads finds the same matches and gives the
// same group texts as the subject of the converted text, on the pages whose
// conversion is hardest to get back from the engine's copy.
TEST(RegexSubject, ForGroupsFromUtf8ReadsTheGroupsOfTheConvertedText) {
  const std::string pages[] = {
      "",
      "<a>plain ASCII</a>",
      "<a>标题一</a>\n<p>摘要 one</p><a></a>",
      "<a>\xE6\x95\xFF bad \xC0</a><p>\xF0\x9F\x98\x80 emoji €</p>",
      "<a>\u30FB?\u2015\u00B7</a><p>?\u4E00?</p>",
      "\uFEFF<a>\u6807</a><p>x</p>\uFEFF<a>y\uFEFF</a><p>\u4E00\uFEFF\u4E8C\u00A0</p>",
  };
  for (const std::string& utf8 : pages) {
    const RegexSubject lean = RegexSubject::ForGroupsFromUtf8(Pages({utf8}));
    const RegexSubject full(Utf8ToAnsi(utf8));
    EXPECT_TRUE(lean.text().empty());
    EXPECT_EQ(lean.prepared()->engineText(), full.prepared()->utf8) << utf8;
    RegexObject a, b;
    ASSERT_TRUE(a.Create("<(a|p)>(.*?)</|(z)", lean));
    ASSERT_TRUE(b.Create("<(a|p)>(.*?)</|(z)", full));
    ASSERT_EQ(a.MatchCount(), b.MatchCount()) << utf8;
    for (int i = 1; i <= b.MatchCount(); ++i) {
      for (int group = 1; group <= 3; ++group) {
        EXPECT_EQ(a.SubMatchView(i, group), b.SubMatchView(i, group)) << utf8 << " " << group;
      }
    }
  }
}

// Long pages are checked in two halves at once: a character that does not
// come back, in either half, and one across the middle read as in one pass.
TEST(RegexSubject, ForGroupsFromUtf8OfLongPagesAsInOnePass) {
  std::string filler;
  while (filler.size() < 400 * 1024) filler += "<a>标题一</a><p>摘要 one €</p>\n";
  const auto with = [&](std::string_view piece, std::size_t at) {
    return filler.substr(0, at) + std::string(piece) + filler.substr(at);
  };
  const std::size_t half = 200 * 1024;
  const std::string x(half - 1, 'x');
  struct Case {
    std::string utf8;
    bool own;
  };
  for (const Case& c : std::vector<Case>{
           {filler, true},
           {with("\xF0\x9F\x98\x80", 1000), false},                  // an emoji, first half
           {with("\xF0\x9F\x98\x80", filler.size() - 1000), false},  // second half
           {with("\xE6\x95\xFF", 3 * filler.size() / 4), false},     // invalid bytes
           {x + "标" + x, true},                                     // across the middle
           {x + "\xE6" + x + "x", false},  // a lone lead byte ends the first half
       }) {
    const RegexSubject lean = RegexSubject::ForGroupsFromUtf8(Pages({c.utf8}));
    const RegexSubject full(Utf8ToAnsi(c.utf8));
    EXPECT_EQ(lean.prepared()->engineText(), full.prepared()->utf8) << c.utf8.size();
    EXPECT_EQ(lean.prepared()->utf8.empty(), c.own) << c.utf8.size();
  }
}

// Code page 936 pieces that come back whole from UTF-8 make a subject with
// the joined text's matches and groups; one that does not (an invalid byte, a
// character split between two pieces) is refused and the pieces left as they
// were, also when those before it were converted and their memory given back.
TEST(RegexSubject, ForGroupsFromCp936ReadsTheGroupsOfTheJoinedPieces) {
  const std::vector<std::string> whole = {G("<a>标题一</a>\n<p>摘要 one"), G("</p><a>€ 二</a>"),
                                          ""};
  PageBuffer pages = Pages(whole);
  const std::optional<RegexSubject> lean = RegexSubject::ForGroupsFromCp936(pages, Ends(whole));
  ASSERT_TRUE(lean);
  const RegexSubject full(whole[0] + whole[1] + whole[2]);
  EXPECT_EQ(lean->prepared()->engineText(), full.prepared()->utf8);
  RegexObject a, b;
  ASSERT_TRUE(a.Create("<(a|p)>(.*?)</", *lean));
  ASSERT_TRUE(b.Create("<(a|p)>(.*?)</", full));
  ASSERT_EQ(a.MatchCount(), 3);
  ASSERT_EQ(a.MatchCount(), b.MatchCount());
  for (int i = 1; i <= b.MatchCount(); ++i) EXPECT_EQ(a.SubMatchView(i, 2), b.SubMatchView(i, 2));

  const std::string title = G("标题");
  // Pieces of many pages of memory, so that some are given back before the refusal.
  std::string large;
  while (large.size() < (std::size_t{3} << 20))
    large += G("<p>摘要 ") + std::to_string(large.size());
  for (const std::vector<std::string>& refused : {
           std::vector<std::string>{"<a>ok</a>", "<a>\x81\x20</a>"},               // no character
           std::vector<std::string>{"<a>" + title.substr(0, 1), title.substr(1)},  // split
           std::vector<std::string>{"<a>ok</a>", "<a>\x81"},  // a lead byte ends the text
           std::vector<std::string>{"<a>\xFF</a>"},
           std::vector<std::string>{large, large + "<a>\x81\x20</a>"},
       }) {
    PageBuffer kept = Pages(refused);
    EXPECT_FALSE(RegexSubject::ForGroupsFromCp936(kept, Ends(refused))) << Escaped(refused.back());
    EXPECT_TRUE(kept.view() == Pages(refused).view());
  }
}

}  // namespace
}  // namespace quenlit
