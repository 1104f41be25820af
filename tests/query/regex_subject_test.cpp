// One prepared page serves several patterns exactly as the page itself would.

#include "text/regex_subject.h"

#include <gtest/gtest.h>

#include "gbk_literal.h"
#include "text/regex_object.h"

namespace quenlit {
namespace {

using testing::G;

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
    EXPECT_EQ(shared.Create(p.pattern, prepared, false, p.multiline),
              plain.Create(p.pattern, page, false, p.multiline));
    ASSERT_EQ(shared.MatchCount(), plain.MatchCount()) << p.pattern;
    for (int i = 1; i <= plain.MatchCount(); ++i) {
      long sharedAt = 0, plainAt = 0;
      EXPECT_EQ(shared.SubMatchText(i, 1, &sharedAt), plain.SubMatchText(i, 1, &plainAt));
      EXPECT_EQ(sharedAt, plainAt);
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

}  // namespace
}  // namespace quenlit
