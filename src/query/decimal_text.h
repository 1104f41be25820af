#pragma once
// Numbers as text the same under every locale.

#include <string>

namespace quenlit {

// `value` as printf's "%.13g" writes it in the "C" locale (a point, never a
// comma, whatever LC_NUMERIC the process runs under).
std::string DecimalText(double value);

}  // namespace quenlit
