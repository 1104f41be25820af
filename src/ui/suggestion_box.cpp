/*
 * Turns typing into suggestion requests through a restartable timer. OnKeywordChanged starts the
 * pause, OnPause reads the box and either offers history or starts a BackgroundCall, and OnReply
 * fills the list if the box still holds that keyword. Calls that are overtaken move to retired_
 * until they finish.
 */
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
  // Single-shot, and start() on a running timer restarts it, so quick typing yields one timeout
  // after the last change.
  pause_.setSingleShot(true);
  pause_.setInterval(kPauseMs);
  QObject::connect(&pause_, &QTimer::timeout, &receiver_, [this] { OnPause(); });
}

SuggestionBox::~SuggestionBox() {
  Abandon();
}

void SuggestionBox::OnKeywordChanged() {
  if (!closed_) pause_.start();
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
  // Set for good, so a later text change cannot start the pause again.
  closed_ = true;
  fetch_->Abandon();
  pause_.stop();
}

void SuggestionBox::DropPending() {
  pause_.stop();
  if (fetch_->Busy()) Retire();
}

void SuggestionBox::Retire() {
  // Finished calls are freed here, at the next retirement; busy ones stay, as destroying them
  // could block this thread.
  std::erase_if(retired_, [](const auto& call) { return !call->Busy(); });
  fetch_->Abandon();
  retired_.push_back(std::move(fetch_));
  fetch_ = std::make_unique<BackgroundCall>();
}

void SuggestionBox::OnPause() {
  const Text keyword = ToText(keywordBox_.text());
  if (fetch_->Busy()) Retire();
  if (keyword.empty()) {
    Hide();
    if (emptyKeyword_) emptyKeyword_();
  } else {
    Request(keyword);
  }
}

void SuggestionBox::Request(const Text& keyword) {
  // The keyword is captured by value because the work outlives OnPause's local copy.
  fetch_->Start([this, keyword] { return FetchSuggestions(keyword, hosts_); },
                [this, keyword](const SuggestionReply& reply) { OnReply(keyword, reply); });
}

void SuggestionBox::OnReply(const Text& keyword, const SuggestionReply& reply) {
  // The box changed before the pause ended: the newer keyword's own request
  // owns the list.
  if (ToText(keywordBox_.text()) == keyword) {
    // The list now holds suggestions, not history, so the mark is cleared before filling.
    list_.setProperty(kHistoryProperty, false);
    list_.clear();
    for (const Text& item : reply.suggestions.items) list_.addItem(ToQString(item));
    list_.setVisible(ShowsSuggestions(reply.suggestions.count));
  }
}

}  // namespace quenlit
