#include "query/keyword_in_address.h"

namespace quenlit {

Text KeywordInAddress(std::string_view keyword) {
  static constexpr std::string_view kMeaningful = "#&+%=? ";
  static constexpr char kHex[] = "0123456789ABCDEF";
  Text out;
  out.reserve(keyword.size());
  for (const char c : keyword) {
    if (kMeaningful.find(c) == std::string_view::npos) {
      out += c;
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
  }
  return out;
}

}  // namespace quenlit
