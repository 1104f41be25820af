#pragma once
// The program's code page 936 text to and from Qt's strings. Invalid bytes
// become U+FFFD, characters code page 936 lacks become "?".

#include <QString>
#include <string_view>

#include "text/gbk_text.h"

namespace quenlit {

QString ToQString(std::string_view text);
Text ToText(const QString& text);

// A tooltip that shows `text` literally: Qt guesses rich text from a leading
// tag, and a rich tooltip loads what an <img> names, a file or device
// included.
QString PlainToolTip(const QString& text);

}  // namespace quenlit
