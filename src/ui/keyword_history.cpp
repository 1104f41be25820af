#include "ui/keyword_history.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "query/xdg_path.h"

namespace quenlit {

namespace {

bool AllBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// Closes the descriptor it holds; removes the file it names unless kept.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string pattern) : path_(std::move(pattern)) {
    fd_ = ::mkstemp(path_.data());
  }
  ~TemporaryFile() {
    Close();
    if (!kept_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool Open() const { return fd_ >= 0; }
  bool Write(std::string_view data) const {
    while (!data.empty()) {
      const ssize_t written = ::write(fd_, data.data(), data.size());
      if (written < 0) return false;
      data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
  }
  bool Close() {
    if (fd_ < 0) return true;
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }
  bool RenameTo(const std::string& path) {
    kept_ = ::rename(path_.c_str(), path.c_str()) == 0;
    return kept_;
  }
  int Descriptor() const { return fd_; }

 private:
  std::string path_;
  int fd_ = -1;
  bool kept_ = false;
};

}  // namespace

void KeywordHistory::Add(std::string_view keyword) {
  std::string kept(keyword);
  std::replace_if(
      kept.begin(), kept.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  if (AllBlank(kept)) return;
  std::erase(entries_, kept);
  entries_.insert(entries_.begin(), std::move(kept));
  if (entries_.size() > kMostKept) entries_.resize(kMostKept);
}

bool KeywordHistory::Remove(std::string_view keyword) {
  return std::erase(entries_, std::string(keyword)) > 0;
}

KeywordHistory KeywordHistory::Load(const std::string& path) {
  KeywordHistory history;
  std::ifstream file(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; lines.size() < kMostKept * 4 && std::getline(file, line);) {
    lines.push_back(std::move(line));
  }
  // Oldest first, so that a duplicate keeps its most recent place.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) history.Add(*line);
  return history;
}

bool KeywordHistory::Save(const std::string& path) const {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  TemporaryFile temporary(path + ".XXXXXX");
  if (!temporary.Open()) return false;
  std::string text;
  for (const std::string& entry : entries_) text += entry + '\n';
  return temporary.Write(text) && ::fsync(temporary.Descriptor()) == 0 && temporary.Close() &&
         temporary.RenameTo(path);
}

std::string KeywordHistoryPath() {
  return XdgPath("XDG_STATE_HOME", ".local/state", "keyword_history");
}

}  // namespace quenlit
