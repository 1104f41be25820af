#include "platform/qt/qt_text.h"

#include <QByteArray>
#include <QTextDocument>

#include "text/encoding.h"

namespace quenlit {

QString ToQString(std::string_view text) {
  const std::string utf8 = AnsiToUtf8(text);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

Text ToText(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Utf8ToAnsi(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString PlainToolTip(const QString& text) {
  return Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

}  // namespace quenlit
