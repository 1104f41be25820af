#include "text/gbk_text.h"

#include <cstddef>
#include <cstring>

namespace quenlit {
namespace {

// Byte length of the character that starts at `i` (a lead byte at the very end
// stands alone).
inline std::size_t CharLength(std::string_view text, std::size_t i) {
  return IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

inline unsigned char FoldAscii(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Whether `what` occurs at byte `at` of `text`. Without ignoreCase a plain byte
// compare; with it, ASCII letters fold but the two bytes of a character compare
// exactly, so a trail byte 0x41 never equals a trail byte 0x61.
bool MatchesAt(std::string_view text, std::size_t at, std::string_view what, bool ignoreCase) {
  if (what.size() > text.size() - at) return false;
  if (!ignoreCase) return text.compare(at, what.size(), what) == 0;
  for (std::size_t j = 0; j < what.size();) {
    const auto w = static_cast<unsigned char>(what[j]);
    const auto t = static_cast<unsigned char>(text[at + j]);
    if (IsLeadByte(w) && j + 1 < what.size()) {
      if (w != t || what[j + 1] != text[at + j + 1]) return false;
      j += 2;
    } else {
      if (FoldAscii(w) != FoldAscii(t)) return false;
      ++j;
    }
  }
  return true;
}

// Finds successive occurrences in one left-to-right pass: `boundary_` is always
// the start of a character, so checking a candidate costs only the walk from the
// previous one and a whole scan stays linear.
class Finder {
 public:
  Finder(std::string_view text, std::string_view what, bool ignoreCase)
      : text_(text), what_(what), ignoreCase_(ignoreCase) {}

  // 0-based offset of the first occurrence at or after `from` that starts on a
  // character boundary, or npos. `from` must not decrease between calls.
  std::size_t Next(std::size_t from) {
    while (boundary_ < from && boundary_ < text_.size()) boundary_ += CharLength(text_, boundary_);
    if (ignoreCase_) {
      if (what_.empty()) return boundary_ < text_.size() ? boundary_ : std::string_view::npos;
      // Candidates are the bytes that equal the first one, folded; only they
      // are checked for a boundary and a whole match.
      const unsigned char first = FoldAscii(static_cast<unsigned char>(what_[0]));
      for (std::size_t candidate = boundary_; candidate < text_.size();) {
        candidate = NextFolded(candidate, first);
        if (candidate == std::string_view::npos) break;
        while (boundary_ < candidate) boundary_ += CharLength(text_, boundary_);
        if (boundary_ == candidate && MatchesAt(text_, candidate, what_, true)) return candidate;
        candidate = boundary_ == candidate ? candidate + 1 : boundary_;
      }
      boundary_ = text_.size();
      return std::string_view::npos;
    }
    std::size_t candidate = boundary_;
    while ((candidate = text_.find(what_, candidate)) != std::string_view::npos) {
      while (boundary_ < candidate) boundary_ += CharLength(text_, boundary_);
      if (boundary_ == candidate) return candidate;
      candidate = boundary_;  // the candidate began on a trail byte
    }
    return std::string_view::npos;
  }

 private:
  // The first byte at or after `from` that folds to `folded`; npos when none.
  std::size_t NextFolded(std::size_t from, unsigned char folded) const {
    if (folded < 'a' || folded > 'z') {
      const void* at = std::memchr(text_.data() + from, folded, text_.size() - from);
      return at ? static_cast<const char*>(at) - text_.data() : std::string_view::npos;
    }
    for (std::size_t i = from; i < text_.size(); ++i) {
      if (FoldAscii(static_cast<unsigned char>(text_[i])) == folded) return i;
    }
    return std::string_view::npos;
  }

  std::string_view text_;
  std::string_view what_;
  bool ignoreCase_;
  std::size_t boundary_ = 0;
};

inline bool IsSpaceAt(std::string_view text, std::size_t i) {
  return text[i] == ' ' || (text[i] == '\xA1' && i + 1 < text.size() && text[i + 1] == '\xA1');
}

}  // namespace

long Find(std::string_view text, std::string_view what, long start, bool ignoreCase) {
  if (start < 1) start = 1;
  const auto from = static_cast<std::size_t>(start - 1);
  if (from > text.size()) return -1;
  if (what.empty()) return start;
  const std::size_t at = Finder(text, what, ignoreCase).Next(from);
  return at == std::string_view::npos ? -1 : static_cast<long>(at) + 1;
}

namespace {

// `text` with every occurrence that `finder` finds of `from` replaced, the
// first of them at `first`.
Text Replaced(std::string_view text, std::string_view from, std::string_view to, Finder& finder,
              std::size_t first) {
  Text result;
  result.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t at = first; at != std::string_view::npos; at = finder.Next(copied)) {
    result.append(text, copied, at - copied).append(to);
    copied = at + from.size();
  }
  result.append(text, copied);
  return result;
}

}  // namespace

Text ReplaceAll(std::string_view text, std::string_view from, std::string_view to,
                bool ignoreCase) {
  if (from.empty()) return Text(text);
  Finder finder(text, from, ignoreCase);
  const std::size_t first = finder.Next(0);
  if (first == std::string_view::npos) return Text(text);
  return Replaced(text, from, to, finder, first);
}

bool ReplaceAllIn(Text& text, std::string_view from, std::string_view to, bool ignoreCase) {
  if (from.empty()) return false;
  Finder finder(text, from, ignoreCase);
  const std::size_t first = finder.Next(0);
  if (first == std::string_view::npos) return false;
  text = Replaced(text, from, to, finder, first);
  return true;
}

Text Trim(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && IsSpaceAt(text, begin)) begin += CharLength(text, begin);
  // The end is found walking forward: looking back from the end could take the
  // trail byte of a character for half of a full-width space.
  std::size_t end = begin;
  for (std::size_t i = begin; i < text.size();) {
    const std::size_t length = CharLength(text, i);
    if (!IsSpaceAt(text, i)) end = i + length;
    i += length;
  }
  return Text(text.substr(begin, end - begin));
}

Text RemoveSpaces(std::string_view text) {
  Text result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = CharLength(text, i);
    if (!IsSpaceAt(text, i)) result.append(text, i, length);
    i += length;
  }
  return result;
}

std::vector<Text> Split(std::string_view text, std::string_view separator) {
  std::vector<Text> pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  Finder finder(text, separator, false);
  std::size_t begin = 0;
  for (std::size_t at; (at = finder.Next(begin)) != std::string_view::npos;) {
    pieces.emplace_back(text.substr(begin, at - begin));
    begin = at + separator.size();
  }
  if (begin < text.size()) pieces.emplace_back(text.substr(begin));
  return pieces;
}

Text Left(std::string_view text, long n) {
  if (n <= 0) return Text();
  return Text(text.substr(0, static_cast<std::size_t>(n)));
}

Text AsciiLower(std::string_view text) {
  Text result(text);
  for (std::size_t i = 0; i < result.size();) {
    const std::size_t length = CharLength(result, i);
    if (length == 1)
      result[i] = static_cast<char>(FoldAscii(static_cast<unsigned char>(result[i])));
    i += length;
  }
  return result;
}

}  // namespace quenlit
