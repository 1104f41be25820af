#pragma once
// The system tick count: milliseconds of a steady clock, wrapping at 2^32 as a
// 32-bit counter does. Differences of two readings, taken as unsigned 32-bit
// arithmetic, stay right across one wrap.

#include <cstdint>

namespace quenlit {

std::uint32_t TickCount();

}  // namespace quenlit
