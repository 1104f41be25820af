#include "ui/history_offer.h"

#include <cstdio>

namespace quenlit {

void HistoryOffer::Use(std::string path) {
  path_ = std::move(path);
  history_ = KeywordHistory::Load(path_);
}

void HistoryOffer::Record(const QString& keyword) {
  if (!Active()) return;
  history_.Add(keyword.toStdString());
  Save();
}

bool HistoryOffer::Offer() {
  if (!Active() || history_.Entries().empty()) return false;
  list_.clear();
  for (const std::string& entry : history_.Entries()) list_.addItem(QString::fromStdString(entry));
  list_.setProperty(kHistoryProperty, true);
  list_.show();
  list_.raise();
  return true;
}

bool HistoryOffer::Showing() const {
  return list_.isVisible() && list_.property(kHistoryProperty).toBool();
}

void HistoryOffer::RemoveCurrent() {
  QListWidgetItem* current = list_.currentItem();
  if (!Showing() || current == nullptr) return;
  history_.Remove(current->text().toStdString());
  delete list_.takeItem(list_.row(current));
  if (list_.count() == 0) list_.hide();
  Save();
}

void HistoryOffer::ClearAll() {
  history_.Clear();
  if (Showing()) {
    list_.clear();
    list_.hide();
  }
  if (!path_.empty()) Save();
}

void HistoryOffer::Save() {
  if (!history_.Save(path_)) {
    std::fprintf(stderr, "quenlit: cannot write the keyword history to %s\n", path_.c_str());
  }
}

}  // namespace quenlit
