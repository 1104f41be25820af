#pragma once
// What the window remembers between runs, kept with QSettings in an INI file
// beside the sources file. User-interface thread only.

#include <QByteArray>
#include <QRect>
#include <QString>
#include <optional>

namespace quenlit {

struct WindowSettings {
  QString source;  // the source box's current entry
  int pages = 0;   // the checked page radio's count; 0: none saved
  QRect geometry;  // the client area in the normal state; null: none saved
  bool maximized = false;
  QByteArray columns;   // the result list's header state
  bool history = true;  // keywords are remembered
};

// window.conf beside the sources file (DefaultSourcesPath): by default
// ~/.config/quenlit/window.conf; empty when there is no such folder.
QString WindowSettingsPath();

// The settings saved at `path`. None, without a word, when the file is
// missing; none, with one line on stderr, when it is damaged or another
// program's. Values out of range are left at their defaults.
std::optional<WindowSettings> ReadWindowSettings(const QString& path);
// Replaces the file at `path` by `settings`; false when it cannot be written.
bool WriteWindowSettings(const QString& path, const WindowSettings& settings);

// True when `geometry` lies whole on one of the current screens' available
// areas.
bool FitsScreens(const QRect& geometry);

}  // namespace quenlit
