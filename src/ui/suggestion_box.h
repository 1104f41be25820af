#pragma once
// Keyword suggestions in the window. 100 ms after the last change of the
// keyword box one request for its text goes out on a thread of its own; a
// pause while a request is under way abandons that one (its transfer aborted,
// its reply dropped), so that the newer keyword never waits for an older one.
// A reply for a keyword the box no longer holds changes nothing; otherwise its
// strings other than the keyword fill the suggestion list, shown for more
// than one quoted string. Nothing here waits for the network or runs a nested
// event loop. User-interface thread only.

#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "query/keyword_suggestions.h"
#include "query/site_hosts.h"
#include "ui/background_call.h"

namespace quenlit {

class SuggestionBox {
 public:
  // `keywordBox` and `list` must outlive this object.
  SuggestionBox(QLineEdit& keywordBox, QListWidget& list, SiteHosts hosts);
  // Abandons a request under way and waits for its thread.
  ~SuggestionBox();
  SuggestionBox(const SuggestionBox&) = delete;
  SuggestionBox& operator=(const SuggestionBox&) = delete;

  // The keyword box's text-changed handler: (re)starts the pause.
  void OnKeywordChanged();
  // The suggestion list's item-picked handler: the current item's text goes
  // into the keyword box (raising its text-changed event). No current item
  // changes nothing.
  void OnSuggestionPicked();
  // Empties and hides the suggestion list.
  void Hide();
  // Ends the request under way at once (its reply is dropped) and starts no
  // further one: the window is closing.
  void Abandon();

  // A query has started: the request under way is abandoned, so that no reply
  // reopens the list over the results.
  void DropPending();

  // Called when a pause ends with the keyword box empty, after the list
  // was hidden (the history is offered then).
  void OnEmptyKeyword(std::function<void()> offer) { emptyKeyword_ = std::move(offer); }

 private:
  void OnPause();
  void Request(const Text& keyword);
  void OnReply(const Text& keyword, const SuggestionReply& reply);
  // Abandons the call under way for a fresh one; it is kept until its
  // thread has handed back, so that no wait falls on this thread.
  void Retire();

  QLineEdit& keywordBox_;
  QListWidget& list_;
  const SiteHosts hosts_;
  QTimer pause_;
  QObject receiver_;  // the timer's context
  bool closed_ = false;
  std::function<void()> emptyKeyword_;
  // Last: their threads read hosts_.
  std::unique_ptr<BackgroundCall> fetch_ = std::make_unique<BackgroundCall>();
  std::vector<std::unique_ptr<BackgroundCall>> retired_;
};

}  // namespace quenlit
