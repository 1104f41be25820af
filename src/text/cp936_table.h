#pragma once
// Code page 936 <-> UTF-16 mapping as lookup tables, generated at build time
// from the C library's "CP936" converter (cp936_table_gen.cpp; the converter
// agrees with the system code page, euro sign 0x80 included). Lookups are plain
// reads of constant data: nothing is computed at start, and the page-sized
// conversions stay fast and free of converter state.

#include <cstdint>

namespace quenlit {

class Cp936Table {
 public:
  static constexpr unsigned kFirstTrail = 0x40;
  static constexpr unsigned kTrails = 0xFF - kFirstTrail;  // 0x40..0xFE
  static constexpr unsigned kLeads = 0xFE - 0x81 + 1;      // 0x81..0xFE

  // The tables; 0 where there is no character or code.
  struct Data {
    char16_t single[0x80];  // lone bytes 0x80..0xFF
    char16_t pairs[kLeads * kTrails];
    std::uint16_t encode[0x10000];
    std::uint32_t pairsUtf8[kLeads * kTrails];
    // One bit per unit, small enough to stay in the first-level cache while a
    // page is converted.
    std::uint64_t roundTrips[0x10000 / 64];
  };

  // The tables built into the program.
  static const Cp936Table& Get();

  // A view of `data`, which must outlive it.
  explicit constexpr Cp936Table(const Data& data) : data_(data) {}

  // The BMP character of the lone byte 0x80..0xFF, or 0 when it is none.
  char16_t SingleByte(unsigned char byte) const { return data_.single[byte - 0x80]; }

  // The character of lead byte `lead` (0x81..0xFE) and `trail`, or 0 when the
  // pair is not a character.
  char16_t Pair(unsigned char lead, unsigned char trail) const {
    const int index = PairIndex(lead, trail);
    return index < 0 ? 0 : data_.pairs[index];
  }

  // Set in PairUtf8's answer when the pair is its character's own code: the
  // character comes back from UTF-8 as this very pair.
  static constexpr std::uint32_t kOwnCode = std::uint32_t{1} << 31;

  // Pair(lead, trail) as UTF-8, for loops over whole pages: its bytes in the
  // low three bytes, first byte lowest, their count in bits 24-25, and
  // kOwnCode; 0 when the pair is no character.
  std::uint32_t PairUtf8(unsigned char lead, unsigned char trail) const {
    const int index = PairIndex(lead, trail);
    return index < 0 ? 0 : data_.pairsUtf8[index];
  }

  // Code of `unit` (>= 0x80) in code page 936: below 0x100 one byte, else a lead
  // byte in the high half and a trail byte in the low half; 0 when unmapped.
  std::uint16_t Encode(char16_t unit) const { return data_.encode[unit]; }

  // Whether `unit` (>= 0x80) has a code that decodes back to it.
  bool RoundTrips(char16_t unit) const { return data_.roundTrips[unit / 64] >> (unit % 64) & 1; }

 private:
  // Where the pair of lead byte `lead` (0x81..0xFE) and `trail` is in the
  // pair tables; -1 when no pair has that trail byte.
  static int PairIndex(unsigned char lead, unsigned char trail) {
    if (trail < kFirstTrail || trail == 0xFF) return -1;
    return static_cast<int>((lead - 0x81) * kTrails + (trail - kFirstTrail));
  }

  static const Data kData;  // generated
  const Data& data_;
};

}  // namespace quenlit
