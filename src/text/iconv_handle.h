#pragma once
// Owns one iconv conversion descriptor.

#include <iconv.h>

#include <cstddef>
#include <string_view>

namespace quenlit {

class IconvHandle {
 public:
  // Opens a converter from `from` to `to` (iconv names); Valid() tells whether
  // the C library knows both.
  IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~IconvHandle() {
    if (Valid()) iconv_close(cd_);
  }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;

  bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts all of `in`, from the initial shift state, into `out` (room for
  // `capacity` bytes). Returns the number of bytes written, or -1 when `in` is
  // invalid, incomplete or does not fit.
  long ConvertWhole(std::string_view in, unsigned char* out, std::size_t capacity) {
    if (!Valid()) return -1;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in.data());  // iconv's signature, never written through
    std::size_t inLeft = in.size();
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t outLeft = capacity;
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return -1;
    return static_cast<long>(capacity - outLeft);
  }

 private:
  iconv_t cd_;
};

}  // namespace quenlit
