#pragma once
// Fonts for the program's Chinese text. The family a document or the window
// asks for (宋体 by default) comes first; installed CJK families follow, so the
// text renders on systems that lack it.

#include <QFont>
#include <QString>
#include <QStringList>

namespace quenlit {

inline constexpr const char* kDefaultFontFamily = "宋体";

// `preferred` (UTF-8), then the fallback CJK families; `preferred` empty gives
// the fallbacks alone.
QStringList CjkFamilies(const QString& preferred = QString::fromUtf8(kDefaultFontFamily));

// A font of `pointSize` points over CjkFamilies(`preferred`).
QFont CjkFont(double pointSize, const QString& preferred = QString::fromUtf8(kDefaultFontFamily));

}  // namespace quenlit
