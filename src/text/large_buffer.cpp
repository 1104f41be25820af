#include "text/large_buffer.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quenlit {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

void ReserveLarge(std::string& text, std::size_t bytes) {
  const char* before = text.data();
  text.reserve(bytes);
#if defined(MADV_HUGEPAGE)
  if (text.data() == before || text.capacity() < kHugePage) return;
  // Only whole huge pages inside the buffer: its edges may share pages with
  // other allocations.
  const auto begin = reinterpret_cast<std::uintptr_t>(text.data());
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (begin + text.capacity()) & ~(kHugePage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)before;
#endif
}

}  // namespace quenlit
