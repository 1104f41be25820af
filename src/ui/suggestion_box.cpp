#include "ui/suggestion_box.h"

#include <QMetaObject>

#include "platform/qt/qt_text.h"
#include "ui/history_offer.h"

namespace quenlit {

namespace {

constexpr int kPauseMs = 100;

}  // namespace

SuggestionBox::SuggestionBox(QLineEdit& keywordBox, QListWidget& list, SiteHosts hosts)
    : keywordBox_(keywordBox), list_(list), hosts_(std::move(hosts)) {
  pause_.setSingleShot(true);
  pause_.setInterval(kPauseMs);
  QObject::connect(&pause_, &QTimer::timeout, &receiver_, [this] { OnPause(); });
}

SuggestionBox::~SuggestionBox() {
  Abandon();
}

void SuggestionBox::OnKeywordChanged() {
  if (!fetch_.Abandoned()) pause_.start();
}

void SuggestionBox::OnSuggestionPicked() {
  if (const QListWidgetItem* current = list_.currentItem()) keywordBox_.setText(current->text());
}

void SuggestionBox::Hide() {
  list_.setProperty(kHistoryProperty, false);
  list_.clear();
  list_.hide();
}

void SuggestionBox::Abandon() {
  fetch_.Abandon();
  pause_.stop();
}

void SuggestionBox::OnPause() {
  const Text keyword = ToText(keywordBox_.text());
  if (fetch_.Busy()) {
    followUp_ = true;
  } else if (keyword.empty()) {
    Hide();
    if (emptyKeyword_) emptyKeyword_();
  } else {
    Request(keyword);
  }
}

void SuggestionBox::Request(const Text& keyword) {
  if (fetch_.Start([this, keyword] { return FetchSuggestions(keyword, hosts_); },
                   [this, keyword](const SuggestionReply& reply) { OnReply(keyword, reply); })) {
    ++requests_;
  }
}

void SuggestionBox::OnReply(const Text& keyword, const SuggestionReply& reply) {
  // Typing went on during the fetch: the newer keyword's own request owns the
  // list, and an older reply must not replace its suggestions.
  if (ToText(keywordBox_.text()) == keyword) {
    list_.setProperty(kHistoryProperty, false);
    list_.clear();
    for (const Text& item : reply.suggestions.items) list_.addItem(ToQString(item));
    list_.setVisible(ShowsSuggestions(reply.suggestions.count));
  }
  if (followUp_) {
    followUp_ = false;
    OnPause();
  }
}

}  // namespace quenlit
