#pragma once
// Code page 936 <-> UTF-16 mapping, read once from the C library's "CP936"
// converter into two lookup tables (the converter agrees with the system code
// page, euro sign 0x80 included). Lookups are then plain array reads, which keeps
// the page-sized conversions fast and free of converter state.

#include <cstdint>

namespace quenlit {

class Cp936Table {
 public:
  // The tables, built on first use (thread-safe); when the C library lacks the
  // converter every non-ASCII character is unmapped.
  static const Cp936Table& Get();

  // The BMP character of the lone byte 0x80..0xFF, or 0 when it is none.
  char16_t SingleByte(unsigned char byte) const { return single_[byte - 0x80]; }

  // The character of lead byte `lead` (0x81..0xFE) and `trail`, or 0 when the
  // pair is not a character.
  char16_t Pair(unsigned char lead, unsigned char trail) const {
    if (trail < kFirstTrail || trail == 0xFF) return 0;
    return pairs_[(lead - 0x81) * kTrails + (trail - kFirstTrail)];
  }

  // Code of `unit` (>= 0x80) in code page 936: below 0x100 one byte, else a lead
  // byte in the high half and a trail byte in the low half; 0 when unmapped.
  std::uint16_t Encode(char16_t unit) const { return encode_[unit]; }

  // Whether `unit` (>= 0x80) has a code that decodes back to it.
  bool RoundTrips(char16_t unit) const { return roundTrips_[unit / 64] >> (unit % 64) & 1; }

 private:
  static constexpr unsigned kFirstTrail = 0x40;
  static constexpr unsigned kTrails = 0xFF - kFirstTrail;  // 0x40..0xFE
  Cp936Table();

  char16_t single_[0x80] = {};
  char16_t pairs_[(0xFE - 0x81 + 1) * kTrails] = {};
  std::uint16_t encode_[0x10000] = {};
  // One bit per unit, small enough to stay in the first-level cache while a
  // page is converted.
  std::uint64_t roundTrips_[0x10000 / 64] = {};
};

}  // namespace quenlit
