#include "ui/suggestion_box.h"

#include <QMetaObject>

#include "platform/thread_priority.h"
#include "ui/control_names.h"
#include "web/abort_scope.h"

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
  if (fetcher_.joinable()) fetcher_.join();
}

void SuggestionBox::OnKeywordChanged() {
  if (!abandoned_) pause_.start();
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
  abandoned_ = true;
  pause_.stop();
}

void SuggestionBox::OnPause() {
  const Text keyword = controls_.GetText(names::kKeywordBox);
  if (inFlight_) {
    followUp_ = true;
  } else if (keyword.empty()) {
    Hide();
  } else {
    Request(keyword);
  }
}

void SuggestionBox::Request(const Text& keyword) {
  // The thread of the previous request has handed its reply over: it is ending.
  if (fetcher_.joinable()) fetcher_.join();
  inFlight_ = true;
  ++requests_;
  fetcher_ = std::thread([this, keyword] {
    LowerThreadPriority(kBackgroundSteps);
    AbortScope abort([this] { return abandoned_.load(); });
    const SuggestionReply reply = FetchSuggestions(keyword, hosts_);
    replies_.Post([this, keyword, reply] { OnReply(keyword, reply); });
  });
}

void SuggestionBox::OnReply(const Text& keyword, const SuggestionReply& reply) {
  inFlight_ = false;
  if (abandoned_) return;
  // Typing went on during the fetch: the newer keyword's own request owns the
  // list, and an older reply must not replace its suggestions.
  if (controls_.GetText(names::kKeywordBox) == keyword) {
    controls_.ClearItems(names::kSuggestionList);
    for (const Text& item : reply.suggestions.items) {
      controls_.AddItem(names::kSuggestionList, item);
    }
    controls_.SetVisible(names::kSuggestionList, ShowsSuggestions(reply.suggestions.count));
  }
  if (followUp_) {
    followUp_ = false;
    OnPause();
  }
}

}  // namespace quenlit
