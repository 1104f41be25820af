#pragma once
// Result pages of the five search sources, shaped as the sites send them: a
// long head of inline style and script, navigation, the result blocks that the
// source's patterns cut out, then more script and a footer. Sources 0, 2 and 4
// come as UTF-8, sources 1 and 3 as code page 936. The same inputs always give
// the same bytes.

#include <cstddef>
#include <string>

namespace quenlit::test {

struct ResultPageShape {
  int source = 0;    // 0..4, the row of the source table
  std::string host;  // the sites' host as the source table has it ("127.0.0.1:PORT")
  int page = 1;      // 1-based page of the query; it changes the results' texts
  int results = 10;
  std::size_t size = 300 * 1000;  // bytes, reached with filler around the results
  // Source 4 only: the blocks of the web search as served since 2021, which
  // its patterns do not match: rich cards with their target in `mu`, organic
  // results and 2026-shaped cards in turn, then a "大家还在搜" block.
  bool todaysShape = false;
};

// The address result `k` of a todaysShape page gives: a card's own target
// for every third one from the first, else its title's link.
std::string TodaysResultAddress(const std::string& host, int k);

// The page's bytes as sent.
std::string ResultPage(const ResultPageShape& shape);

// The plain UTF-8 words of the title of result `k` (1-based) on page `page`;
// the page sets the keyword in it in <em> tags, after these words.
std::string ResultTitleWords(int page, int k);

// The keyword the pages emphasise ("关键词"), in UTF-8.
inline constexpr const char* kPageKeyword = "关键词";

}  // namespace quenlit::test
