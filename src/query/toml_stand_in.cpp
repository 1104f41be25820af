#include "query/toml_stand_in.h"

#include <unordered_map>

#include "text/utf8_reader.h"

namespace quenlit {
namespace {

// Planes 15 and 16, less the two noncharacters at the end of each.
constexpr char32_t kPlane15 = 0xF0000, kPlane16 = 0x100000;
constexpr std::size_t kPerPlane = 0xFFFE;

char32_t StandIn(std::size_t index) {
  return static_cast<char32_t>(index < kPerPlane ? kPlane15 + index
                                                 : kPlane16 + (index - kPerPlane));
}

std::optional<std::size_t> IndexOf(char32_t code) {
  if (code >= kPlane15 && code < kPlane15 + kPerPlane) return code - kPlane15;
  if (code >= kPlane16 && code < kPlane16 + kPerPlane) return kPerPlane + (code - kPlane16);
  return std::nullopt;
}

}  // namespace

TomlStandIn MakeTomlStandIn(std::string_view text) {
  TomlStandIn standIn;
  standIn.text.reserve(text.size());
  std::unordered_map<char32_t, std::size_t> indexOf;
  std::size_t line = 1, column = 1;
  while (!text.empty()) {
    const Utf8Char c = ReadUtf8Char(text);
    if (!c.valid) {
      standIn.problem = TomlTextProblem{line, column, "此处不是有效的UTF-8文本"};
      return standIn;
    }
    if (c.code < 0x80) {
      standIn.text += static_cast<char>(c.code);
    } else {
      const auto [it, added] = indexOf.try_emplace(c.code, standIn.characters.size());
      if (added) {
        if (standIn.characters.size() == 2 * kPerPlane) {
          standIn.problem = TomlTextProblem{line, column, "文件中不同的非ASCII字符过多"};
          return standIn;
        }
        standIn.characters.push_back(c.code);
      }
      AppendUtf8(standIn.text, StandIn(it->second));
    }
    text.remove_prefix(c.size);
    if (c.code == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return standIn;
}

std::string RestoreTomlText(const TomlStandIn& standIn, std::string_view text) {
  std::string restored;
  restored.reserve(text.size());
  while (!text.empty()) {
    const Utf8Char c = ReadUtf8Char(text);
    const std::optional<std::size_t> index = IndexOf(c.code);
    if (c.valid && index && *index < standIn.characters.size()) {
      AppendUtf8(restored, standIn.characters[*index]);
    } else {
      restored.append(text.substr(0, c.size));
    }
    text.remove_prefix(c.size);
  }
  return restored;
}

}  // namespace quenlit
