#include "ui/window_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <cstdio>

#include "query/sources_file.h"

namespace quenlit {

namespace {

// Marks the file as this window's: a file without it is not read.
constexpr const char* kKindKey = "quenlit/kind";
constexpr const char* kKind = "window-settings-1";

void SayIgnored(const QString& path) {
  std::fprintf(stderr, "quenlit: the settings file %s is damaged or not Quenlit's; ignored\n",
               path.toLocal8Bit().constData());
}

}  // namespace

QString WindowSettingsPath() {
  const std::string sources = DefaultSourcesPath();
  if (sources.empty()) return {};
  return QFileInfo(QString::fromStdString(sources)).absolutePath() + QStringLiteral("/window.conf");
}

std::optional<WindowSettings> ReadWindowSettings(const QString& path) {
  if (path.isEmpty() || !QFileInfo::exists(path)) return std::nullopt;
  QSettings file(path, QSettings::IniFormat);
  if (file.status() != QSettings::NoError || file.value(kKindKey).toString() != kKind) {
    SayIgnored(path);
    return std::nullopt;
  }
  WindowSettings settings;
  settings.source = file.value("window/source").toString();
  const int pages = file.value("window/pages").toInt();
  if (pages == 1 || pages == 2 || pages == 3 || pages == 5) settings.pages = pages;
  const QRect geometry = file.value("window/geometry").toRect();
  if (geometry.isValid()) settings.geometry = geometry;
  settings.maximized = file.value("window/maximized").toBool();
  settings.columns = file.value("window/columns").toByteArray();
  settings.history = file.value("history/enabled", true).toBool();
  return settings;
}

bool WriteWindowSettings(const QString& path, const WindowSettings& settings) {
  if (path.isEmpty()) return false;
  {
    // QSettings keeps a file it cannot parse: one that is not this window's
    // goes first.
    const QSettings old(path, QSettings::IniFormat);
    if (old.status() != QSettings::NoError || old.value(kKindKey).toString() != kKind) {
      QFile::remove(path);
    }
  }
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSettings file(path, QSettings::IniFormat);
  file.clear();
  file.setValue(kKindKey, kKind);
  file.setValue("window/source", settings.source);
  file.setValue("window/pages", settings.pages);
  file.setValue("window/geometry", settings.geometry);
  file.setValue("window/maximized", settings.maximized);
  file.setValue("window/columns", settings.columns);
  file.setValue("history/enabled", settings.history);
  file.sync();
  return file.status() == QSettings::NoError;
}

bool FitsScreens(const QRect& geometry) {
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->availableGeometry().contains(geometry)) return true;
  }
  return false;
}

}  // namespace quenlit
