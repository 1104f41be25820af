#pragma once
// Qt's own Chinese texts for its standard buttons and context menus, whatever
// the user's language setting: the window speaks Chinese throughout.

#include <QCoreApplication>

namespace quenlit {

// Installs Qt's Simplified Chinese translations on `application` (which owns
// the translator from then on). False when they are not installed.
bool LoadChineseTranslations(QCoreApplication& application);

}  // namespace quenlit
