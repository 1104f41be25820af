#include "text/cp936_table.h"

#include <memory>
#include <string_view>

#include "text/char_codec.h"
#include "text/iconv_handle.h"

namespace quenlit {
namespace {

// The one UTF-16LE unit that a whole conversion of `in` gives, or 0. A
// surrogate counts as no character, so decoded text is always valid Unicode.
char16_t ToUnit(IconvHandle& decoder, std::string_view in) {
  unsigned char out[4];
  if (decoder.ConvertWhole(in, out, sizeof out) != 2) return 0;
  const auto unit = static_cast<char16_t>(out[0] | out[1] << 8);
  return unit >= 0xD800 && unit <= 0xDFFF ? 0 : unit;
}

}  // namespace

const Cp936Table& Cp936Table::Get() {
  static const std::unique_ptr<const Cp936Table> table(new Cp936Table());
  return *table;
}

Cp936Table::Cp936Table() {
  IconvHandle decoder("UTF-16LE", "CP936");
  IconvHandle encoder("CP936", "UTF-16LE");
  if (!decoder.Valid() || !encoder.Valid()) return;
  for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
    const char in[1] = {static_cast<char>(byte)};
    single_[byte - 0x80] = ToUnit(decoder, std::string_view(in, 1));
  }
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = kFirstTrail; trail <= 0xFE; ++trail) {
      const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      pairs_[(lead - 0x81) * kTrails + (trail - kFirstTrail)] =
          ToUnit(decoder, std::string_view(in, 2));
    }
  }
  // Asked per character rather than inverted: a few codes decode to a
  // character whose preferred encoding is another code.
  for (unsigned unit = 0x80; unit <= 0xFFFF; ++unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) continue;
    const char in[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    unsigned char out[4];
    const long n = encoder.ConvertWhole(std::string_view(in, 2), out, sizeof out);
    if (n == 1) encode_[unit] = out[0];
    if (n == 2) encode_[unit] = static_cast<std::uint16_t>(out[0] << 8 | out[1]);
    char16_t back = 0;
    if (n == 1 || n == 2) DecodeCp936(*this, out, static_cast<std::size_t>(n), back);
    if (back == unit) roundTrips_[unit / 64] |= std::uint64_t{1} << (unit % 64);
  }
}

}  // namespace quenlit
