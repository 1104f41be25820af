#include "query/sources_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quenlit {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// What a file that is not a regular one is, for the message.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "目录";
  if (S_ISFIFO(mode)) return "命名管道";
  if (S_ISSOCK(mode)) return "套接字";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "设备";
  return "非普通文件";
}

SourcesFileBytes Problem(const std::string& path, const std::string& what) {
  return {{}, path + "：" + what};
}

}  // namespace

SourcesFileBytes ReadSourcesFile(const std::string& path) {
  // Without O_NONBLOCK, opening a named pipe waits for a writer.
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) return Problem(path, "无法读取");
  struct stat status {};
  if (fstat(file.get(), &status) != 0) return Problem(path, "无法读取");
  if (!S_ISREG(status.st_mode)) {
    return Problem(path, std::string("是") + KindOf(status.st_mode) + "，不是来源文件");
  }
  const std::string tooLarge = "大于" + std::to_string(kMaxSourcesFileBytes) + "字节";
  if (static_cast<std::size_t>(status.st_size) > kMaxSourcesFileBytes) {
    return Problem(path, tooLarge);
  }
  // The size may change while reading: one byte over the cap tells.
  SourcesFileBytes read;
  read.text.resize(kMaxSourcesFileBytes + 1);
  std::size_t have = 0;
  while (have < read.text.size()) {
    const ssize_t got = ::read(file.get(), read.text.data() + have, read.text.size() - have);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return Problem(path, "无法读取");
    }
    have += static_cast<std::size_t>(got);
  }
  if (have > kMaxSourcesFileBytes) return Problem(path, tooLarge);
  read.text.resize(have);
  read.text.shrink_to_fit();
  return read;
}

}  // namespace quenlit
