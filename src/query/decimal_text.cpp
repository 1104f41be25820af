#include "query/decimal_text.h"

#include <charconv>

namespace quenlit {

std::string DecimalText(double value) {
  // Room for "-d.dddddddddddde-308".
  char number[32];
  const auto result =
      std::to_chars(number, number + sizeof number, value, std::chars_format::general, 13);
  return std::string(number, result.ptr);
}

}  // namespace quenlit
