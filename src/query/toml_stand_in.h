#pragma once
// The text the TOML reader reads in place of a sources file. The reader
// (toml++ 3.3) reaches undefined behaviour when it asks whether many non-ASCII
// characters are white space (Latin, Greek, Cyrillic, CJK punctuation such as
// "、" or "「"), which it asks of characters outside strings, of quoted keys and
// while it scans a malformed value. In the stand-in every distinct non-ASCII
// character is a code point of the supplementary private use planes, which
// that test turns down before anything else; the positions of characters are
// unchanged, so lines and columns still name the file's own. Strings the
// reader gives back are restored with RestoreTomlText.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlit {

struct TomlTextProblem {
  std::size_t line = 1;    // 1-based
  std::size_t column = 1;  // 1-based, in characters
  std::string message;     // in the sources-file messages' words
};

struct TomlStandIn {
  std::string text;                  // what the reader reads
  std::vector<char32_t> characters;  // the file's character behind each stand-in, in order
  // Set when `text` could not be made: the file is no UTF-8 there, or holds
  // more distinct non-ASCII characters than the planes have code points.
  std::optional<TomlTextProblem> problem;
};

// The stand-in of `text`, the whole of a sources file.
TomlStandIn MakeTomlStandIn(std::string_view text);

// `text` (UTF-8 that the reader gave back) with each stand-in replaced by the
// file's own character.
std::string RestoreTomlText(const TomlStandIn& standIn, std::string_view text);

}  // namespace quenlit
