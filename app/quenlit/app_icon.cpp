#include "app_icon.h"

#include <QPainter>
#include <QPixmap>

namespace quenlit {

QImage DrawAppIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 64.0, size / 64.0);  // drawn on the SVG's 64 x 64 grid
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x2f, 0x6f, 0xb5));
  painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
  painter.setBrush(QColor(255, 255, 255, 217));
  painter.drawRoundedRect(QRectF(12, 14, 22, 4), 2, 2);
  painter.drawRoundedRect(QRectF(12, 22, 16, 4), 2, 2);
  painter.setBrush(QColor(255, 255, 255, 64));
  painter.setPen(QPen(Qt::white, 5));
  painter.drawEllipse(QPointF(34, 34), 13, 13);
  painter.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(43.5, 43.5), QPointF(53, 53));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xe5, 0x39, 0x35));
  painter.drawEllipse(QPointF(34, 34), 4, 4);
  painter.end();
  return image;
}

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(QPixmap::fromImage(DrawAppIcon(size)));
  return icon;
}

}  // namespace quenlit
