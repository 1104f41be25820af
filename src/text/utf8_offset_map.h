#pragma once
// Where each character of a UTF-8 copy of a code page 936 text came from, so
// that offsets found in the copy lead back to byte offsets in the original.
// Compact: one entry per ASCII run (mapped 1:1) and one per few dozen other
// characters, which are re-decoded on lookup.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace quenlit {

class Utf8OffsetMap {
 public:
  // The longest text a map covers: its UTF-8 copy (at most three bytes per
  // byte) must fit 32-bit offsets.
  static constexpr std::size_t kMaxSize = std::numeric_limits<std::uint32_t>::max() / 3;

  // The UTF-8 copy of `original` and its map. Fails (returns false, leaving
  // `utf8` and the map unusable) only when the text is too long for 32-bit
  // offsets.
  bool Build(std::string_view original, std::string& utf8);

  // The copy Build makes of Utf8ToAnsi(`source`), made from UTF-8 `source`
  // in one pass, with no map. When it would equal `source`, nothing is
  // written and `copyIsSource` is set: the source itself is the copy. False
  // only when `source` is too long.
  static bool EngineCopyOfUtf8(std::string_view source, std::string& utf8, bool& copyIsSource);

  // Byte offset in `original` of the character at `utf8Offset` of the copy.
  // Precondition: Build succeeded on the same `original`, and the offset lies
  // on a character boundary of the copy (or at its end).
  std::size_t OriginalOffset(std::string_view original, std::size_t utf8Offset) const;

  // The builder's hooks (see AppendCp936AsUtf8).
  void AsciiRun(std::size_t offset, std::size_t length);
  void Char(std::size_t offset, std::size_t length, std::size_t utf8Length, char16_t unit = 0);

 private:
  struct Entry {
    std::uint32_t utf8;
    std::uint32_t original;
    std::uint32_t units;  // one per character: code page 936 has no characters beyond the BMP
  };
  template <std::uint32_t Entry::*Key>
  Entry Locate(std::string_view original, std::size_t value) const;
  void Reset();
  void Add(std::size_t offset);

  std::vector<Entry> entries_;  // ascending in all three fields; the last one is the end
  std::uint32_t utf8_ = 0;
  std::uint32_t units_ = 0;
  unsigned charsSinceEntry_ = 0;
  bool inAsciiRun_ = false;
};

}  // namespace quenlit
