#include "text/utf8_offset_map.h"

#include <algorithm>
#include <limits>

#include "text/char_codec.h"
#include "text/cp936_to_utf8.h"
#include "text/large_buffer.h"

namespace quenlit {
namespace {

// Characters between two entries inside a run of non-ASCII text: bounds the
// re-decoding a lookup does.
constexpr unsigned kCharsPerEntry = 32;
// Pages run to about one entry per 80 bytes; a denser one grows the map.
constexpr std::size_t kBytesPerEntryReserved = 16;

}  // namespace

bool Utf8OffsetMap::Build(std::string_view original, std::string& utf8) {
  // UTF-8 takes at most three bytes per byte of code page 936.
  if (original.size() > kMaxSize) return false;
  Reset();
  utf8.clear();
  ReserveLarge(utf8, original.size() + original.size() / 2);
  // Room for a page's usual count of entries, so that the map is not copied
  // as it grows; room not written costs no memory.
  entries_.reserve(original.size() / kBytesPerEntryReserved + 1);
  AppendCp936AsUtf8(original, utf8, *this);
  Add(original.size());
  return true;
}

bool Utf8OffsetMap::EngineCopyOfUtf8(std::string_view source, std::string& utf8,
                                     bool& copyIsSource) {
  copyIsSource = false;
  if (source.size() > kMaxSize) return false;
  // The copy is the source itself for as long as every character comes back
  // from the code page as it came in (on most pages, to the end); from the
  // first one that does not, it is written out, appended to rather than sized
  // first: filling fresh memory with zeros only to overwrite it costs as much
  // as the conversion.
  copyIsSource = true;
  const auto diverge = [&](std::size_t at) {
    copyIsSource = false;
    utf8.clear();
    ReserveLarge(utf8, source.size() + 4);
    utf8.append(source, 0, at);
  };
  const Cp936Table& table = Cp936Table::Get();
  const auto* bytes = reinterpret_cast<const unsigned char*>(source.data());
  for (std::size_t i = 0; i < source.size();) {
    const std::size_t run = AsciiRunLength(source.data() + i, source.size() - i);
    if (!copyIsSource) utf8.append(source, i, run);
    i += run;
    while (i < source.size() && bytes[i] >= 0x80) {
      const std::size_t start = i;
      char32_t cp;
      i += DecodeUtf8(bytes + i, source.size() - i, cp);
      // A character that the code page has and gives back leaves the copy as
      // the source: nothing to write, so nothing to encode.
      if (copyIsSource && cp != kReplacementChar && cp <= 0xFFFF &&
          table.RoundTrips(static_cast<char16_t>(cp))) {
        continue;
      }
      char encoded[2] = {};
      const std::size_t length = EncodeCp936(table, cp, encoded);
      if (length == 0) {  // nothing in either text
        if (copyIsSource) diverge(start);
        continue;
      }
      if (static_cast<unsigned char>(encoded[0]) < 0x80) {
        if (copyIsSource) diverge(start);
        utf8.push_back(encoded[0]);
        continue;
      }
      // The copy holds the character the code page text decodes to: for a
      // well-formed character that maps back to itself, the bytes that came in.
      // (A character that the code page has is in the BMP.)
      if (cp != kReplacementChar && table.RoundTrips(static_cast<char16_t>(cp))) {
        if (!copyIsSource) utf8.append(source, start, i - start);
      } else {
        char16_t unit;
        DecodeCp936(table, reinterpret_cast<const unsigned char*>(encoded), length, unit);
        if (copyIsSource) diverge(start);
        char decoded[4];
        utf8.append(decoded, EncodeUtf8(unit, decoded));
      }
    }
  }
  return true;
}

void Utf8OffsetMap::Reset() {
  entries_.clear();
  utf8_ = units_ = 0;
  charsSinceEntry_ = 0;
  inAsciiRun_ = false;
}

void Utf8OffsetMap::Add(std::size_t offset) {
  entries_.push_back({utf8_, static_cast<std::uint32_t>(offset), units_});
  charsSinceEntry_ = 0;
}

void Utf8OffsetMap::AsciiRun(std::size_t offset, std::size_t length) {
  Add(offset);
  inAsciiRun_ = true;
  utf8_ += static_cast<std::uint32_t>(length);
  units_ += static_cast<std::uint32_t>(length);
}

void Utf8OffsetMap::Char(std::size_t offset, std::size_t, std::size_t utf8Length, char16_t) {
  if (inAsciiRun_ || entries_.empty() || charsSinceEntry_ >= kCharsPerEntry) Add(offset);
  inAsciiRun_ = false;
  ++charsSinceEntry_;
  utf8_ += static_cast<std::uint32_t>(utf8Length);
  ++units_;
}

// The position (in all three measures) of the character at `value` of measure
// `Key`: from the last entry at or before it, either by the 1:1 step of an ASCII
// run or by decoding the few characters up to it.
template <std::uint32_t Utf8OffsetMap::Entry::*Key>
Utf8OffsetMap::Entry Utf8OffsetMap::Locate(std::string_view original, std::size_t value) const {
  auto next = std::upper_bound(entries_.begin(), entries_.end(), value,
                               [](std::size_t v, const Entry& e) { return v < e.*Key; });
  if (next == entries_.begin()) return entries_.front();
  Entry at = *(next - 1);
  if (next == entries_.end()) return at;
  const auto step = static_cast<std::uint32_t>(value - at.*Key);
  // Equal growth in all three measures means every character in between is ASCII.
  if (next->utf8 - at.utf8 == next->units - at.units &&
      next->original - at.original == next->units - at.units) {
    return {at.utf8 + step, at.original + step, at.units + step};
  }
  const Cp936Table& table = Cp936Table::Get();
  const auto* bytes = reinterpret_cast<const unsigned char*>(original.data());
  while (at.*Key < value && at.original < original.size()) {
    char16_t unit;
    at.original += static_cast<std::uint32_t>(
        DecodeCp936(table, bytes + at.original, original.size() - at.original, unit));
    at.utf8 += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
    ++at.units;
  }
  return at;
}

std::size_t Utf8OffsetMap::OriginalOffset(std::string_view original, std::size_t utf8Offset) const {
  return Locate<&Entry::utf8>(original, utf8Offset).original;
}

}  // namespace quenlit
