#pragma once
// Keywords holding characters that would change an address's meaning, and the
// query value a site must receive for each (after "wd=", UTF-8 percent-encoded).

#include <array>

namespace quenlit::test {

struct KeywordOnTheWire {
  const char* keyword;  // UTF-8
  const char* wire;
};

inline constexpr std::array<KeywordOnTheWire, 4> kKeywordsOnTheWire = {{
    {"C#教程", "C%23%E6%95%99%E7%A8%8B"},
    {"AT&T", "AT%26T"},
    {"C++ 教程", "C%2B%2B%20%E6%95%99%E7%A8%8B"},
    {"100%", "100%25"},
}};

}  // namespace quenlit::test
