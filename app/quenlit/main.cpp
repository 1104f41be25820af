// The desktop program: the result store and the engine come with the window,
// which opens at once; the program ends when the window has closed and the
// query it may have been running has stopped.

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app_icon.h"
#include "platform/qt/chinese_translations.h"
#include "quenlit/display_check.h"
#include "quenlit/window_arguments.h"
#include "ui/keyword_history.h"
#include "ui/main_window.h"
#include "ui/window_settings.h"

namespace {

struct HeldMessage {
  QtMsgType type;
  const char* file;  // the context's texts are string literals
  int line;
  const char* function;
  const char* category;
  QString text;
};
std::vector<HeldMessage> heldMessages;

// While the platform plugin starts, Qt's messages wait: a display that does
// not answer then ends the program with one line instead of Qt's abort.
void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fputs(
        "quenlit: cannot connect to the display that DISPLAY or WAYLAND_DISPLAY names: check "
        "it, or use quenlit-cli\n",
        stderr);
    std::_Exit(EXIT_FAILURE);
  }
  heldMessages.push_back(
      {type, context.file, context.line, context.function, context.category, text});
}

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
  const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previous);
  for (const HeldMessage& held : heldMessages) {
    qt_message_output(held.type,
                      QMessageLogContext(held.file, held.line, held.function, held.category),
                      held.text);
  }
  heldMessages.clear();
  return application;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before anything needs a display.
  switch (quenlit::RequestedAction(argc, argv)) {
    case quenlit::WindowRequest::kHelp:
      std::fwrite(quenlit::kWindowHelp.data(), 1, quenlit::kWindowHelp.size(), stdout);
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? EXIT_SUCCESS : EXIT_FAILURE;
    case quenlit::WindowRequest::kVersion:
      std::fputs("quenlit " QUENLIT_VERSION "\n", stdout);
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? EXIT_SUCCESS : EXIT_FAILURE;
    case quenlit::WindowRequest::kWindow:
      break;
  }
  if (!quenlit::HasDisplay(quenlit::ReadDisplayEnvironment(argc, argv))) {
    std::fprintf(stderr, "quenlit: %s\n", std::string(quenlit::kNoDisplayMessage).c_str());
    return EXIT_FAILURE;
  }
  const std::unique_ptr<QApplication> application = StartApplication(argc, argv);
  if (!quenlit::LoadChineseTranslations(*application)) {
    std::fprintf(stderr,
                 "quenlit: Qt's Chinese translations are missing (qt6-translations-l10n)\n");
  }
  QApplication::setApplicationName(QStringLiteral("Quenlit"));
  QApplication::setDesktopFileName(QStringLiteral("org.quenlit.quenlit"));
  QApplication::setWindowIcon(quenlit::AppIcon());

  // A bad sources file leaves the built-in sources in force; the window says
  // why in its status bar.
  const quenlit::SiteHosts hosts;
  const auto builtIn = quenlit::SourceTable(hosts);
  quenlit::SourcesLoad sources =
      quenlit::LoadSources(quenlit::SourcesFileArgument(argc, argv), builtIn);
  std::fputs(quenlit::SourcesProblemLines(sources.problems).c_str(), stderr);
  quenlit::MainWindow window(hosts, std::move(sources));
  window.UseHistory(quenlit::KeywordHistoryPath());
  window.UseSettings(quenlit::WindowSettingsPath());
  window.show();
  return QApplication::exec();
}
