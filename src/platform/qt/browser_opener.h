#pragma once
// Hands addresses to the default browser: only what BrowserAddress accepts,
// in the form it gives; everything else is ignored. User-interface thread
// only.

#include <QUrl>
#include <functional>

#include "text/gbk_text.h"

namespace quenlit {

class BrowserOpener {
 public:
  using Opener = std::function<void(const QUrl&)>;

  // Opens through the desktop's default browser.
  BrowserOpener();

  // Replaces the desktop's browser-opening call (tests record the address).
  void SetOpener(Opener opener);
  // Opens `address` (code page 936) when it is a web address.
  void Open(const Text& address) const;

 private:
  Opener opener_;
};

}  // namespace quenlit
