#include "platform/qt/busy_cursor.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>

namespace quenlit {

BusyCursor::~BusyCursor() {
  Restore();
}

void BusyCursor::Show() {
  if (shown_) return;
  shown_ = true;
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  qApp->installEventFilter(this);
}

bool BusyCursor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) Restore();
  return QObject::eventFilter(watched, event);
}

void BusyCursor::Restore() {
  if (!shown_) return;
  shown_ = false;
  if (qApp == nullptr) return;  // the application has gone, and its cursor with it
  qApp->removeEventFilter(this);
  QGuiApplication::restoreOverrideCursor();
}

}  // namespace quenlit
