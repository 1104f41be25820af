#pragma once
// The oracle of the fuzz targets: a property that fails is a crash, which
// libFuzzer reports and saves like any other.

#include <cstdlib>

namespace quenlit {

inline void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace quenlit
