// The desktop program: the result store and the engine come with the window,
// which opens at once; the program ends when the window has closed and the
// query it may have been running has stopped.

#include <QApplication>

#include "app_icon.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quenlit"));
  QApplication::setDesktopFileName(QStringLiteral("quenlit"));
  QApplication::setWindowIcon(quenlit::AppIcon());

  quenlit::MainWindow window;
  window.show();
  return QApplication::exec();
}
