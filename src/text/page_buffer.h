#pragma once
// The bytes of a query's pages, written one after another as they arrive.
// A fresh 4 KiB page of memory costs a fault on its first write, and on a
// virtual machine a fault costs more than copying the page; the buffer's
// memory is asked of the system in 2 MiB-aligned stretches advised for huge
// pages, so that megabytes of pages take a few faults rather than hundreds.
// It grows by remapping its memory, never by copying it. Move-only; not
// shared between threads.

#include <cstddef>
#include <string_view>

namespace quenlit {

class PageBuffer {
 public:
  PageBuffer() = default;
  ~PageBuffer();
  PageBuffer(PageBuffer&& other) noexcept;
  PageBuffer& operator=(PageBuffer&& other) noexcept;
  PageBuffer(const PageBuffer&) = delete;
  PageBuffer& operator=(const PageBuffer&) = delete;

  // Room for `bytes` more without growing. Throws std::bad_alloc when the
  // system has no memory to give.
  void Reserve(std::size_t bytes);
  // Appends `bytes` (which must not point into this buffer). Throws
  // std::bad_alloc as Reserve does, leaving the buffer as it was.
  void Append(std::string_view bytes);
  // The same, for code written for std::string.
  void append(const char* bytes, std::size_t size) { Append({bytes, size}); }
  // Where room for `bytes` more starts, for a writer that learns as it goes
  // how many it writes; they count once Commit tells how many. Throws
  // std::bad_alloc as Reserve does.
  char* Space(std::size_t bytes) {
    Reserve(bytes);
    return data_ + size_;
  }
  // Adds the first `bytes` written at Space's answer; precondition: no more
  // than Space was asked for.
  void Commit(std::size_t bytes) { size_ += bytes; }
  // Keeps the first `size` bytes; precondition: size <= this->size().
  void Truncate(std::size_t size);
  // Gives the whole 2 MiB stretches of memory within [begin, end) back to the
  // system while the bytes around stay. Precondition: begin <= end <= size().
  // Those bytes must not be read again: they read as zeros or as they were.
  void Discard(std::size_t begin, std::size_t end);

  std::string_view view() const { return {data_, size_}; }
  char* data() { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  void Grow(std::size_t capacity);

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;  // a whole number of huge pages
};

}  // namespace quenlit
