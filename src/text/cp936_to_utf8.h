#pragma once
// The one code page 936 to UTF-8 conversion loop, shared by AnsiToUtf8 and the
// pattern object (which also records where each character of its subject came
// from).

#include <string>
#include <string_view>

#include "text/char_codec.h"

namespace quenlit {

// What a byte sequence that is no character of the code page becomes.
enum class InvalidCp936 {
  kReplacement,   // U+FFFD: for the pattern engine, which must tell it from "?"
  kQuestionMark,  // "?": for what the user reads, as invalid UTF-8 shows
};

// The sink of a caller that needs only the text.
struct NoCp936Sink {
  void AsciiRun(std::size_t, std::size_t) {}
  void Char(std::size_t, std::size_t, std::size_t, char16_t) {}
};

// Appends `text` as UTF-8 to `out` (a std::string or a PageBuffer). `sink` hears of every piece in
// order: sink.AsciiRun(offset, length) for a run of ASCII bytes copied as they are, and
// sink.Char(offset, length, utf8Length, unit) for every other character (offset
// and length in `text`; `unit` the character written).
template <typename Out, typename Sink>
void AppendCp936AsUtf8(std::string_view text, Out& out, Sink&& sink,
                       InvalidCp936 invalid = InvalidCp936::kReplacement) {
  const Cp936Table& table = Cp936Table::Get();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t run = AsciiRunLength(text.data() + i, text.size() - i);
    if (run > 0) {
      sink.AsciiRun(i, run);
      out.append(text.data() + i, run);
      i += run;
    }
    // A run of other characters is gathered here and appended in blocks: an
    // append per character costs more than the conversion.
    char block[256];
    std::size_t used = 0;
    while (i < text.size() && bytes[i] >= 0x80) {
      char16_t unit;
      const std::size_t length = DecodeCp936(table, bytes + i, text.size() - i, unit);
      if (unit == kReplacementChar && invalid == InvalidCp936::kQuestionMark) unit = u'?';
      if (used > sizeof block - 4) {
        out.append(block, used);
        used = 0;
      }
      const std::size_t utf8Length = EncodeUtf8(unit, block + used);
      used += utf8Length;
      sink.Char(i, length, utf8Length, unit);
      i += length;
    }
    if (used > 0) out.append(block, used);
  }
}

}  // namespace quenlit
