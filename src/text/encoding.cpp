#include "text/encoding.h"

#include <cstring>

#include "text/char_codec.h"
#include "text/cp936_to_utf8.h"

namespace quenlit {
namespace {

bool IsCp936(int codePage) {
  return codePage == kCodePage936 || codePage == kCodePageSystem;
}

void AppendUnit(Bytes& wide, char16_t unit) {
  wide.push_back(static_cast<char>(unit & 0xFF));
  wide.push_back(static_cast<char>(unit >> 8));
}

// Appends `cp` as one or two UTF-16LE units.
void AppendUtf16(Bytes& wide, char32_t cp) {
  if (cp < 0x10000) {
    AppendUnit(wide, static_cast<char16_t>(cp));
    return;
  }
  cp -= 0x10000;
  AppendUnit(wide, static_cast<char16_t>(0xD800 | cp >> 10));
  AppendUnit(wide, static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
}

}  // namespace

Text UrlEncode(std::string_view text, bool keepUnreserved, bool toUtf8) {
  if (text.empty()) return Text();
  const std::string utf8 = toUtf8 ? AnsiToUtf8(text) : std::string();
  const std::string_view bytes = toUtf8 ? std::string_view(utf8) : text;
  static constexpr char kHex[] = "0123456789ABCDEF";
  Text result;
  result.reserve(bytes.size() * 3);
  for (unsigned char c : bytes) {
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
    while (i < utf8.size() && bytes[i] >= 0x80) {
      char32_t cp;
      i += DecodeUtf8(bytes + i, utf8.size() - i, cp);
      write += EncodeCp936(table, cp, write);
    }
  }
  out.resize(static_cast<std::size_t>(write - out.data()));
  return out;
}

Bytes TextToWide(std::string_view text, int codePage) {
  text = text.substr(0, text.find('\0'));
  Bytes wide;
  if (IsCp936(codePage)) {
    const Cp936Table& table = Cp936Table::Get();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    wide.reserve(text.size() * 2 + 2);
    for (std::size_t i = 0; i < text.size();) {
      char16_t unit;
      i += DecodeCp936(table, bytes + i, text.size() - i, unit);
      AppendUnit(wide, unit);
    }
  } else if (codePage == kCodePageUtf8) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    wide.reserve(text.size() * 2 + 2);
    for (std::size_t i = 0; i < text.size();) {
      char32_t cp;
      i += DecodeUtf8(bytes + i, text.size() - i, cp);
      AppendUtf16(wide, cp);
    }
  }
  AppendUnit(wide, 0);
  return wide;
}

Text WideToText(std::string_view wide, int codePage) {
  const bool toCp936 = IsCp936(codePage);
  if (!toCp936 && codePage != kCodePageUtf8) return Text();
  const Cp936Table& table = Cp936Table::Get();
  const auto unitAt = [&](std::size_t k) {
    return static_cast<char16_t>(static_cast<unsigned char>(wide[2 * k]) |
                                 static_cast<unsigned char>(wide[2 * k + 1]) << 8);
  };
  const std::size_t units = wide.size() / 2;
  Text out;
  out.reserve(units * 2);
  for (std::size_t k = 0; k < units; ++k) {
    const char16_t unit = unitAt(k);
    if (unit == 0) break;
    char32_t cp = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF && k + 1 < units && unitAt(k + 1) >= 0xDC00 &&
        unitAt(k + 1) <= 0xDFFF) {
      cp = 0x10000 + ((unit - 0xD800) << 10) + (unitAt(k + 1) - 0xDC00);
      ++k;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      cp = kReplacementChar;  // an unpaired surrogate; code page 936 makes it "?"
    }
    char encoded[4];
    const std::size_t length = toCp936 ? EncodeCp936(table, cp, encoded) : EncodeUtf8(cp, encoded);
    out.append(encoded, length);
  }
  return out;
}

}  // namespace quenlit
