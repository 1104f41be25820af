#include "web/header_lines.h"

#include <algorithm>

namespace quenlit {
namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

char Fold(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string_view HeaderLineName(std::string_view line) {
  const std::size_t colon = line.find(':');
  return colon == std::string_view::npos ? std::string_view() : TrimBlanks(line.substr(0, colon));
}

bool SameHeaderName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Fold(x) == Fold(y); });
}

bool HasHeaderLine(const std::vector<std::string>& lines, std::string_view name) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return SameHeaderName(HeaderLineName(line), name);
  });
}

bool BuildHeaderList(const std::vector<std::string>& lines, CurlSlist& list) {
  for (const std::string& line : lines) {
    const std::string_view name = HeaderLineName(line);
    if (name.empty() || line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
      continue;
    }
    // libcurl reads "Name:" as "don't send Name" and "Name;" as an empty line.
    const bool emptyValue = TrimBlanks(std::string_view(line).substr(line.find(':') + 1)).empty();
    if (!list.Append(emptyValue ? std::string(name) + ";" : line)) return false;
  }
  for (std::string_view name : {"Accept", "Expect"}) {
    if (!HasHeaderLine(lines, name) && !list.Append(std::string(name) + ":")) return false;
  }
  return true;
}

}  // namespace quenlit
