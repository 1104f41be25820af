#include "ui/suggestion_box.h"

#include <QMetaObject>

#include "ui/control_names.h"

namespace quenlit {

namespace {

constexpr int kPauseMs = 100;

}  // namespace

SuggestionBox::SuggestionBox(Controls& controls, SiteHosts hosts)
    : controls_(controls), hosts_(std::move(hosts)) {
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
  const int current = controls_.CurrentIndex(names::kSuggestionList);
  if (current < 0) return;
  controls_.SetText(names::kKeywordBox, controls_.ItemText(names::kSuggestionList, current));
}

void SuggestionBox::Hide() {
  controls_.ClearItems(names::kSuggestionList);
  controls_.SetVisible(names::kSuggestionList, false);
}

void SuggestionBox::Abandon() {
  closed_ = true;
  fetch_->Abandon();
  pause_.stop();
}

void SuggestionBox::DropPending() {
  pause_.stop();
  if (fetch_->Busy()) Retire();
}

void SuggestionBox::Retire() {
  std::erase_if(retired_, [](const auto& call) { return !call->Busy(); });
  fetch_->Abandon();
  retired_.push_back(std::move(fetch_));
  fetch_ = std::make_unique<BackgroundCall>();
}

void SuggestionBox::OnPause() {
  const Text keyword = controls_.GetText(names::kKeywordBox);
  if (fetch_->Busy()) Retire();
  if (keyword.empty()) {
    Hide();
  } else {
    Request(keyword);
  }
}

void SuggestionBox::Request(const Text& keyword) {
  if (fetch_->Start([this, keyword] { return FetchSuggestions(keyword, hosts_); },
                    [this, keyword](const SuggestionReply& reply) { OnReply(keyword, reply); })) {
    ++requests_;
  }
}

void SuggestionBox::OnReply(const Text& keyword, const SuggestionReply& reply) {
  // The box changed before the pause ended: the newer keyword's own request
  // owns the list.
  if (controls_.GetText(names::kKeywordBox) == keyword) {
    controls_.ClearItems(names::kSuggestionList);
    for (const Text& item : reply.suggestions.items) {
      controls_.AddItem(names::kSuggestionList, item);
    }
    controls_.SetVisible(names::kSuggestionList, ShowsSuggestions(reply.suggestions.count));
  }
}

}  // namespace quenlit
