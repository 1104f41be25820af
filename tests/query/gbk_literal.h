#pragma once
// Code page 936 text from the UTF-8 literals of the test sources.

#include <string_view>

#include "text/encoding.h"

namespace quenlit::testing {

inline Text G(std::string_view utf8) {
  return Utf8ToAnsi(utf8);
}

}  // namespace quenlit::testing
