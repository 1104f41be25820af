#include "text/page_buffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace quenlit {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kMaxCapacity = std::size_t{1} << 40;

std::size_t RoundUp(std::size_t bytes, std::size_t unit) {
  return (bytes + unit - 1) / unit * unit;
}

// `bytes` (a whole number of huge pages) of fresh memory starting on a huge
// page; nullptr when the system has none. More is mapped than asked and the
// unaligned ends are given back.
char* MapAligned(std::size_t bytes) {
  void* mapped =
      mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = RoundUp(start, kHugePage);
  if (aligned > start) munmap(mapped, aligned - start);
  const std::uintptr_t tail = aligned + bytes, end = start + bytes + kHugePage;
  if (end > tail) munmap(reinterpret_cast<void*>(tail), end - tail);
#if defined(MADV_HUGEPAGE)
  madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<char*>(aligned);
}

}  // namespace

PageBuffer::~PageBuffer() {
  if (data_) munmap(data_, capacity_);
}

PageBuffer::PageBuffer(PageBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

PageBuffer& PageBuffer::operator=(PageBuffer&& other) noexcept {
  if (this != &other) {
    PageBuffer gone(std::move(*this));
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

void PageBuffer::Reserve(std::size_t bytes) {
  if (bytes > capacity_ - size_) Grow(size_ + bytes);
}

void PageBuffer::Append(std::string_view bytes) {
  if (bytes.empty()) return;
  if (bytes.size() > capacity_ - size_) Grow(std::max(size_ + bytes.size(), 2 * capacity_));
  std::memcpy(data_ + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
}

void PageBuffer::Truncate(std::size_t size) {
  if (size < size_) size_ = size;
}

void PageBuffer::Discard(std::size_t begin, std::size_t end) {
  // Whole huge pages only: giving back part of one splits it, which costs
  // more than the copy of a page-sized piece.
  const std::size_t first = RoundUp(begin, kHugePage);
  const std::size_t last = end / kHugePage * kHugePage;
  if (last > first) madvise(data_ + first, last - first, MADV_DONTNEED);
}

void PageBuffer::Grow(std::size_t capacity) {
  // Below the size when a size overflowed.
  if (capacity < size_ || capacity > kMaxCapacity) throw std::bad_alloc();
  capacity = RoundUp(capacity, kHugePage);
  char* grown = MapAligned(capacity);
  if (!grown) throw std::bad_alloc();
  if (data_) {
    // The pages written so far move into the new stretch's start as they are.
    void* moved = mremap(data_, capacity_, capacity_, MREMAP_MAYMOVE | MREMAP_FIXED, grown);
    if (moved == MAP_FAILED) {
      munmap(grown, capacity);
      throw std::bad_alloc();
    }
  }
  data_ = grown;
  capacity_ = capacity;
}

}  // namespace quenlit
