#include "text/regex_subject.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "text/char_codec.h"
#include "text/cp936_table.h"
#include "text/encoding.h"
#include "text/large_buffer.h"

namespace quenlit {

RegexSubject::RegexSubject(std::string_view text) : RegexSubject(FromText(Text(text))) {}

RegexSubject RegexSubject::FromText(Text text) {
  auto prepared = std::make_shared<Prepared>();
  prepared->text = std::move(text);
  prepared->ok = prepared->map.Build(prepared->text, prepared->utf8);
  return RegexSubject(std::move(prepared));
}

namespace {

// Below this many bytes a second thread costs more than it saves.
constexpr std::size_t kSplitCopyBytes = 256 * 1024;

// Utf8OffsetMap::EngineCopyOfUtf8 made in two halves at once. The first
// half ends where a character starts, so each character falls whole in one
// half, or is invalid there as in the whole text: the copy of the whole is
// the halves' copies (or the halves themselves) one after the other.
bool EngineCopyInHalves(std::string_view utf8, std::string& copy, bool& copyIsSource) {
  if (utf8.size() < kSplitCopyBytes || utf8.size() > Utf8OffsetMap::kMaxSize) {
    return Utf8OffsetMap::EngineCopyOfUtf8(utf8, copy, copyIsSource);
  }
  std::size_t middle = utf8.size() / 2;
  while (middle < utf8.size() && (static_cast<unsigned char>(utf8[middle]) & 0xC0) == 0x80) {
    ++middle;
  }
  const std::string_view head = utf8.substr(0, middle), rest = utf8.substr(middle);
  struct Half {
    std::string copy;
    bool isSource = false;
  };
  // Made in place of the wait when no thread can be had.
  std::future<Half> second = std::async(std::launch::async | std::launch::deferred, [rest] {
    Half half;
    Utf8OffsetMap::EngineCopyOfUtf8(rest, half.copy, half.isSource);
    return half;
  });
  Half first;
  Utf8OffsetMap::EngineCopyOfUtf8(head, first.copy, first.isSource);
  const Half last = second.get();
  copyIsSource = first.isSource && last.isSource;
  if (!copyIsSource) {
    const std::string_view start = first.isSource ? head : first.copy;
    const std::string_view end = last.isSource ? rest : last.copy;
    copy.clear();
    ReserveLarge(copy, start.size() + end.size());
    copy.append(start).append(end);
  }
  return true;
}

}  // namespace

RegexSubject RegexSubject::ForGroupsFromUtf8(PageBuffer utf8) {
  auto prepared = std::make_shared<Prepared>();
  prepared->textKept = false;
  bool copyIsSource = false;
  prepared->ok = EngineCopyInHalves(utf8.view(), prepared->utf8, copyIsSource);
  if (copyIsSource) prepared->utf8Pages = std::move(utf8);
  return RegexSubject(std::move(prepared));
}

namespace {

// Appends `piece` (code page 936) to `out` as UTF-8 when each of its
// characters is its own code, so that it comes back from UTF-8 as the bytes it
// was; false at the first that is not, with some of it appended. The one pass
// of the pattern engine's text over whole pages: a table read per pair.
bool AppendOwnCodesAsUtf8(std::string_view piece, PageBuffer& out) {
  const Cp936Table& table = Cp936Table::Get();
  const auto* bytes = reinterpret_cast<const unsigned char*>(piece.data());
  const std::size_t size = piece.size();
  // No character takes more than three times its code's bytes (the euro sign).
  char* const start = out.Space(3 * size);
  char* to = start;
  std::size_t i = 0;
  while (i < size) {
    const std::size_t run = AsciiRunLength(piece.data() + i, size - i);
    std::memcpy(to, piece.data() + i, run);
    to += run;
    i += run;
    while (i < size && bytes[i] >= 0x80) {
      if (IsLeadByte(bytes[i])) {
        if (i + 1 == size) return false;
        const std::uint32_t utf8 = table.PairUtf8(bytes[i], bytes[i + 1]);
        if (!(utf8 & Cp936Table::kOwnCode)) return false;
        to[0] = static_cast<char>(utf8);
        to[1] = static_cast<char>(utf8 >> 8);
        to[2] = static_cast<char>(utf8 >> 16);
        to += utf8 >> 24 & 3;
        i += 2;
      } else {
        const char16_t unit = table.SingleByte(bytes[i]);
        if (unit == 0 || table.Encode(unit) != bytes[i]) return false;
        to += EncodeUtf8(unit, to);
        ++i;
      }
    }
  }
  out.Commit(static_cast<std::size_t>(to - start));
  return true;
}

}  // namespace

std::optional<RegexSubject> RegexSubject::ForGroupsFromCp936(PageBuffer& pages,
                                                             std::span<const std::size_t> ends) {
  const std::size_t total = pages.size();
  if (total > Utf8OffsetMap::kMaxSize) return std::nullopt;
  auto prepared = std::make_shared<Prepared>();
  prepared->textKept = false;
  prepared->ok = true;
  PageBuffer& utf8 = prepared->utf8Pages;
  utf8.Reserve(total + total / 2);
  // Where each piece's copy ends: a piece converted and given back comes back
  // from its copy exactly, should a later one need the text itself.
  std::vector<std::size_t> copyEnds;
  copyEnds.reserve(ends.size());
  std::size_t begin = 0;
  for (const std::size_t end : ends) {
    // Converted one by one, they make the copy Utf8OffsetMap::Build makes of
    // the joined text: every piece that passes ends on a character's end.
    if (!AppendOwnCodesAsUtf8(pages.view().substr(begin, end - begin), utf8)) {
      // An invalid byte, or a character split where two pieces meet: the
      // groups need the text itself.
      for (std::size_t j = 0, at = 0; j < copyEnds.size(); ++j) {
        const std::size_t from = j == 0 ? 0 : copyEnds[j - 1];
        const Text back = Utf8ToAnsi(utf8.view().substr(from, copyEnds[j] - from));
        std::copy(back.begin(), back.end(), pages.data() + at);
        at += back.size();
      }
      return std::nullopt;
    }
    copyEnds.push_back(utf8.size());
    // Every piece so far is read no more: the memory of large pages goes
    // back before the next is converted, as whole stretches.
    pages.Discard(0, end);
    begin = end;
  }
  return RegexSubject(std::move(prepared));
}

}  // namespace quenlit
