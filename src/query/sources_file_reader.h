#pragma once
// Reading the sources file's bytes, so that no file at that path can hang or
// exhaust the program: only a regular file is read (a named pipe, device,
// socket or directory is refused without blocking on it), and only up to
// kMaxSourcesFileBytes. Reads the file system; thread-safe.

#include <cstddef>
#include <string>

namespace quenlit {

// Far above any hand-written table (the built-in one takes about 4 kB).
inline constexpr std::size_t kMaxSourcesFileBytes = std::size_t{1} << 20;

struct SourcesFileBytes {
  std::string text;     // the file's bytes when `problem` is empty
  std::string problem;  // UTF-8, naming the file: why it was not read
};

// The bytes of the file at `path`, or why they cannot be had: the path does
// not open, is no regular file, or holds more than kMaxSourcesFileBytes.
SourcesFileBytes ReadSourcesFile(const std::string& path);

}  // namespace quenlit
