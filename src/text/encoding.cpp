/*
 * Converts between code page 936 and UTF-8 and percent-encodes bytes. UrlEncode can first pass its
 * text through AnsiToUtf8, while RoundTripsThroughUtf8 checks each character against the table
 * without building either string. The decoding loops skip or copy ASCII runs in bulk and consult
 * the table only for what lies between.
 */
#include "text/encoding.h"

#include <cstring>

#include "text/char_codec.h"
#include "text/cp936_to_utf8.h"

namespace quenlit {

Text UrlEncode(std::string_view text, bool keepUnreserved, bool toUtf8) {
  if (text.empty()) return Text();
  // Must outlive `bytes`, which views it when toUtf8 is set.
  const std::string utf8 = toUtf8 ? AnsiToUtf8(text) : std::string();
  const std::string_view bytes = toUtf8 ? std::string_view(utf8) : text;
  static constexpr char kHex[] = "0123456789ABCDEF";
  Text result;
  result.reserve(bytes.size() * 3);
  for (unsigned char c : bytes) {
    // Tested per byte, not per character: without toUtf8, the pair 81 41 becomes "%81A" when
    // keepUnreserved is set. "_" and "~" are escaped.
    const bool unreserved = (c >= 0x2D && c <= 0x2E) || (c >= 0x30 && c <= 0x39) ||
                            (c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A);
    if (keepUnreserved && unreserved) {
      result.push_back(static_cast<char>(c));
    } else {
      const char encoded[3] = {'%', kHex[c >> 4], kHex[c & 0xF]};
      result.append(encoded, 3);
    }
  }
  return result;
}

std::string AnsiToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  AppendCp936AsUtf8(text, out, NoCp936Sink{}, InvalidCp936::kQuestionMark);
  return out;
}

bool RoundTripsThroughUtf8(std::string_view text) {
  const Cp936Table& table = Cp936Table::Get();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = AsciiRunLength(text.data(), text.size()); i < text.size();) {
    char16_t unit;
    const std::size_t length = DecodeCp936(table, bytes + i, text.size() - i, unit);
    const unsigned code = length == 2 ? bytes[i] << 8 | bytes[i + 1] : bytes[i];
    // Decoding alone is not enough: a code whose character encodes back to a different code would
    // not survive the trip.
    if (unit == kReplacementChar || table.Encode(unit) != code) return false;
    i += length;
    i += AsciiRunLength(text.data() + i, text.size() - i);
  }
  return true;
}

Text Utf8ToAnsi(std::string_view utf8) {
  const Cp936Table& table = Cp936Table::Get();
  // Every character takes at most as many bytes in code page 936 as in UTF-8.
  Text out(utf8.size(), '\0');
  char* write = out.data();
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t run = AsciiRunLength(utf8.data() + i, utf8.size() - i);
    std::memcpy(write, utf8.data() + i, run);
    write += run;
    i += run;
    // Stays here through consecutive non-ASCII characters, so the run scan is not restarted for
    // each one.
    while (i < utf8.size() && bytes[i] >= 0x80) {
      char32_t cp;
      i += DecodeUtf8(bytes + i, utf8.size() - i, cp);
      write += EncodeCp936(table, cp, write);
    }
  }
  // Drops the unused tail: a three-byte UTF-8 character that became two bytes leaves one over.
  out.resize(static_cast<std::size_t>(write - out.data()));
  return out;
}

}  // namespace quenlit
