#pragma once
// The keyword history in the window: recorded at each query, offered in the
// suggestion list (most recent first), an entry dropped with Delete, all of
// it cleared on request, and saved after every change. Inactive (records and
// offers nothing) until Use names its file. User-interface thread only.

#include <QLineEdit>
#include <QListWidget>
#include <string>

#include "ui/keyword_history.h"

namespace quenlit {

class HistoryOffer {
 public:
  // `list` must outlive this object.
  explicit HistoryOffer(QListWidget& list) : list_(list) {}

  // Loads the history kept at `path` and keeps it there from now on.
  void Use(std::string path);
  // Turned off, nothing is recorded or offered; what was kept stays.
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Enabled() const { return enabled_; }
  const KeywordHistory& History() const { return history_; }

  // Puts `keyword` first and saves, when active.
  void Record(const QString& keyword);
  // Fills the suggestion list with the history and shows it; false, the list
  // untouched, when inactive or the history is empty.
  bool Offer();
  // The list shows the history (not the site's suggestions).
  bool Showing() const;
  // Drops the list's current entry from the list and the history, and saves;
  // the list hides when that was the last. Nothing when the list does not
  // show the history.
  void RemoveCurrent();
  // Empties the history, saves, and hides the list when it showed it.
  void ClearAll();

 private:
  bool Active() const { return enabled_ && !path_.empty(); }
  void Save();

  QListWidget& list_;
  KeywordHistory history_;
  std::string path_;
  bool enabled_ = true;
};

// The list property that marks it as holding the history.
inline constexpr const char* kHistoryProperty = "keywordHistory";

}  // namespace quenlit
