// The program's code page 936 mapping held against the C library's own
// converter, code by code in both directions: a code or a lead byte that the
// program reads otherwise than the converter shows up here, including codes
// that are no character.

#include "text/cp936_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "escaped.h"
#include "text/char_codec.h"
#include "text/encoding.h"
#include "text/iconv_handle.h"

namespace quenlit {
namespace {

using testing::Escaped;

// What the converter makes of the whole of `in`; nothing when it refuses.
std::optional<std::string> Convert(IconvHandle& converter, std::string_view in) {
  unsigned char out[8];
  const long n = converter.ConvertWhole(in, out, sizeof out);
  if (n < 0) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n));
}

std::string Utf8Of(char32_t cp) {
  char buffer[4];
  return std::string(buffer, EncodeUtf8(cp, buffer));
}

TEST(Cp936Table, EveryCodeDecodesAsTheCLibraryDecodesIt) {
  IconvHandle decoder("UTF-8", "CP936");
  ASSERT_TRUE(decoder.Valid());
  for (unsigned first = 0x80; first <= 0xFF; ++first) {
    const std::string single(1, static_cast<char>(first));
    EXPECT_EQ(AnsiToUtf8(single), Convert(decoder, single).value_or("?")) << Escaped(single);
    if (first == 0x80 || first == 0xFF) continue;
    for (unsigned second = 0; second <= 0xFF; ++second) {
      const std::string code = {static_cast<char>(first), static_cast<char>(second)};
      // A pair the converter refuses is one "?", and an ASCII second byte survives it.
      const std::string refused = second < 0x80 ? "?" + code.substr(1) : "?";
      const std::string expected = Convert(decoder, code).value_or(refused);
      ASSERT_EQ(AnsiToUtf8(code), expected) << Escaped(code);
    }
  }
}

TEST(Cp936Table, EveryCharacterEncodesAsTheCLibraryEncodesIt) {
  IconvHandle encoder("CP936", "UTF-8");
  ASSERT_TRUE(encoder.Valid());
  for (char32_t cp = 0x80; cp <= 0xFFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::string utf8 = Utf8Of(cp);
    std::string expected = Convert(encoder, utf8).value_or("?");
    // Two characters the code page lacks that the conversion does not show as "?".
    if (cp == 0xA0) expected = " ";
    if (cp == 0xFEFF) expected = "";
    ASSERT_EQ(Utf8ToAnsi(utf8), expected) << "U+" << std::hex << static_cast<unsigned>(cp);
  }
}

// The flag the one-pass conversion of UTF-8 pages trusts to keep a character's
// bytes as they came in.
TEST(Cp936Table, RoundTripFlagsAgreeWithTheCLibrary) {
  IconvHandle encoder("CP936", "UTF-8");
  IconvHandle decoder("UTF-8", "CP936");
  const Cp936Table& table = Cp936Table::Get();
  for (char32_t cp = 0x80; cp <= 0xFFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::string utf8 = Utf8Of(cp);
    const auto code = Convert(encoder, utf8);
    const bool roundTrips = code && Convert(decoder, *code) == utf8;
    ASSERT_EQ(table.RoundTrips(static_cast<char16_t>(cp)), roundTrips)
        << "U+" << std::hex << static_cast<unsigned>(cp);
  }
}

// The pair table that page-sized conversions read instead of decoding and
// encoding each character: its bytes, and whether the pair is the code the
// converter gives its character back as.
TEST(Cp936Table, PairUtf8AgreesWithTheCLibrary) {
  IconvHandle decoder("UTF-8", "CP936");
  IconvHandle encoder("CP936", "UTF-8");
  const Cp936Table& table = Cp936Table::Get();
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0; trail <= 0xFF; ++trail) {
      const std::string code = {static_cast<char>(lead), static_cast<char>(trail)};
      const std::uint32_t entry =
          table.PairUtf8(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
      const auto utf8 = Convert(decoder, code);
      if (!utf8 || utf8->size() != 2 + (static_cast<unsigned char>((*utf8)[0]) >= 0xE0)) {
        ASSERT_EQ(entry, 0u) << Escaped(code);
        continue;
      }
      const std::string bytes = {static_cast<char>(entry), static_cast<char>(entry >> 8),
                                 static_cast<char>(entry >> 16)};
      ASSERT_EQ(bytes.substr(0, entry >> 24 & 3), *utf8) << Escaped(code);
      ASSERT_EQ((entry & Cp936Table::kOwnCode) != 0, Convert(encoder, *utf8) == code)
          << Escaped(code);
    }
  }
}

}  // namespace
}  // namespace quenlit
