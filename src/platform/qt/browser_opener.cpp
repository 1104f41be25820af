#include "platform/qt/browser_opener.h"

#include <QDesktopServices>
#include <optional>
#include <string>

#include "platform/qt/qt_text.h"
#include "platform/web_address.h"

namespace quenlit {

BrowserOpener::BrowserOpener() : opener_([](const QUrl& url) { QDesktopServices::openUrl(url); }) {}

void BrowserOpener::SetOpener(Opener opener) {
  opener_ = std::move(opener);
}

void BrowserOpener::Open(const Text& address) const {
  const std::optional<std::string> open = BrowserAddress(address);
  if (!open) return;
  opener_(QUrl(ToQString(*open), QUrl::TolerantMode));
}

}  // namespace quenlit
