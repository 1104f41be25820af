#pragma once
// The keywords the user searched for, most recent first, kept in a file of
// their own between runs. Plain data and files: no Qt, so that it is tested
// without a display. One thread at a time.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quenlit {

class KeywordHistory {
 public:
  static constexpr std::size_t kMostKept = 100;

  // Most recent first, no two alike, at most kMostKept.
  const std::vector<std::string>& Entries() const { return entries_; }

  // Puts `keyword` (UTF-8) first, dropping an earlier copy and the oldest
  // entry beyond kMostKept. Line breaks become spaces; a keyword empty or
  // all blanks is not kept.
  void Add(std::string_view keyword);
  // Drops `keyword`; false when it was not kept.
  bool Remove(std::string_view keyword);
  void Clear() { entries_.clear(); }

  // The history in the file at `path` (one keyword a line, most recent
  // first); empty when the file is missing or unreadable.
  static KeywordHistory Load(const std::string& path);
  // Writes the history to `path`, creating its folder: into a temporary file
  // beside it, flushed to disk and renamed over it, so that the file is
  // either the old one or the new one whole. False when that fails (the old
  // file stays).
  bool Save(const std::string& path) const;

 private:
  std::vector<std::string> entries_;
};

// $XDG_STATE_HOME/quenlit/keyword_history when that variable is an absolute
// path, else $HOME/.local/state/quenlit/keyword_history; empty when neither
// is set.
std::string KeywordHistoryPath();

}  // namespace quenlit
