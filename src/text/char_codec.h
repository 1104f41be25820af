#pragma once
// Character-level steps shared by the conversions: ASCII run scanning, UTF-8
// decoding and encoding, and code page 936 decoding. Invalid input never fails:
// it decodes to U+FFFD and consumes as few bytes as possible, so the text after
// it survives.

#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "text/cp936_table.h"
#include "text/gbk_text.h"

namespace quenlit {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Number of leading bytes of p[0..n) below 0x80.
inline std::size_t AsciiRunLength(const char* p, std::size_t n) {
  std::size_t i = 0;
#ifdef __SSE2__
  // Pages are mostly ASCII: sixteen bytes a step, the first high bit found exactly.
  for (; i + 16 <= n; i += 16) {
    const auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i))));
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#endif
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    if (word & 0x8080808080808080ull) break;
  }
  while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
  return i;
}

// Decodes the UTF-8 character at p[0..n) (n >= 1) into `cp` and returns its
// length. An invalid sequence gives U+FFFD for its longest valid-looking prefix
// (at least one byte), as the Unicode standard recommends.
inline std::size_t DecodeUtf8(const unsigned char* p, std::size_t n, char32_t& cp) {
  const unsigned char b = p[0];
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    // Most characters of Chinese text: a well-formed one is read at once.
    if (n >= 3) {
      const unsigned char second = p[1], third = p[2];
      if (second >= (b == 0xE0 ? 0xA0 : 0x80) && second <= (b == 0xED ? 0x9F : 0xBF) &&
          (third & 0xC0) == 0x80) {
        cp = static_cast<char32_t>(b & 0x0F) << 12 | static_cast<char32_t>(second & 0x3F) << 6 |
             (third & 0x3F);
        return 3;
      }
    }
    length = 3;
    cp = b & 0x0F;
    if (b == 0xE0) low = 0xA0;   // no overlong forms
    if (b == 0xED) high = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    cp = b & 0x07;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    cp = kReplacementChar;
    return 1;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char c = k < n ? p[k] : 0;
    if (k == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) {
      cp = kReplacementChar;
      return k;
    }
    cp = cp << 6 | (c & 0x3F);
  }
  return length;
}

// Writes `cp` (a Unicode scalar value) as UTF-8 to `out` (room for 4 bytes);
// returns the number of bytes.
inline std::size_t EncodeUtf8(char32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | cp >> 6);
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | cp >> 12);
    out[1] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | cp >> 18);
  out[1] = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
  out[2] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

// Decodes the code page 936 character at p[0..n) (n >= 1) into `unit` and
// returns its length. A lead byte that ends the text or makes no character with
// the next byte is one U+FFFD; the next byte goes with it only when it is not
// ASCII, so markup after a stray lead byte survives.
inline std::size_t DecodeCp936(const Cp936Table& table, const unsigned char* p, std::size_t n,
                               char16_t& unit) {
  const unsigned char b = p[0];
  if (b < 0x80) {
    unit = b;
    return 1;
  }
  if (!IsLeadByte(b)) {
    unit = table.SingleByte(b);
    if (unit == 0) unit = kReplacementChar;
    return 1;
  }
  if (n < 2) {
    unit = kReplacementChar;
    return 1;
  }
  unit = table.Pair(b, p[1]);
  if (unit != 0) return 2;
  unit = kReplacementChar;
  return p[1] < 0x80 ? 1 : 2;
}

inline constexpr char32_t kNoBreakSpace = 0xA0;
inline constexpr char32_t kByteOrderMark = 0xFEFF;

// Writes the code page 936 form of `cp` at `out` (room for 2 bytes) and
// returns the number of bytes. Two characters the code page lacks are not
// shown as "?": a no-break space becomes a space, and U+FEFF (a byte-order
// mark, or the invisible zero-width no-break space) gives nothing at all. Any
// other character the code page lacks becomes "?".
inline std::size_t EncodeCp936(const Cp936Table& table, char32_t cp, char* out) {
  if (cp < 0x80 || cp == kNoBreakSpace) {
    out[0] = cp < 0x80 ? static_cast<char>(cp) : ' ';
    return 1;
  }
  if (cp == kByteOrderMark) return 0;
  const std::uint16_t code = cp < 0x10000 ? table.Encode(static_cast<char16_t>(cp)) : 0;
  if (code == 0) {
    out[0] = '?';
    return 1;
  }
  if (code < 0x100) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  out[0] = static_cast<char>(code >> 8);
  out[1] = static_cast<char>(code & 0xFF);
  return 2;
}

}  // namespace quenlit
