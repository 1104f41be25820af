// Page addresses of the fetch plan and the elapsed-time text.

#include "query/query_worker.h"

#include <gtest/gtest.h>

#include "gbk_literal.h"
#include "query/extraction.h"

namespace quenlit {
namespace {

using testing::G;

TEST(PageAddress, KeywordFormsAndPageSuffixes) {
  const struct {
    int source, page;
    Text keyword, address;
  } cases[] = {
      {0, 1, G("a_b-c.d 教程"), "S:a%5Fb-c.d%20%E6%95%99%E7%A8%8B"},
      {0, 2, "~*+&= ", "S:%7E%2A%2B%26%3D%20&pn=10"},
      {1, 3, G("手机 & x"), G("S:手机 & x&pn=20")},
      {2, 4, "   ", "S:   &pn=30"},
      {4, 5, "k", "S:k&pn=40"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PageAddress("S:", c.keyword, c.source, c.page), c.address) << c.source << c.page;
  }
}

TEST(ElapsedText, SecondsAsPrintfWritesThemUnderPoint13g) {
  const struct {
    std::uint32_t start, now;
    const char* text;
  } cases[] = {
      {1000, 4000, "处理耗时：3秒"},
      {0, 2500, "处理耗时：2.5秒"},
      {7, 7, "处理耗时：0秒"},
      {0, 1234567, "处理耗时：1234.567秒"},
      {0xFFFFFF00u, 0x100u, "处理耗时：0.512秒"},  // across the counter's wrap
  };
  for (const auto& c : cases) EXPECT_EQ(ElapsedText(c.start, c.now), G(c.text)) << c.text;
}

}  // namespace
}  // namespace quenlit
