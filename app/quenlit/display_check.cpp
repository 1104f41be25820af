#include "quenlit/display_check.h"

#include <cstdlib>

namespace quenlit {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// "name:option=value" names the plugin "name".
bool NeedsServer(std::string_view candidate) {
  const std::string_view name = candidate.substr(0, candidate.find(':'));
  return name.empty() || name == "xcb" || name.starts_with("wayland");
}

}  // namespace

DisplayEnvironment ReadDisplayEnvironment(int argc, char** argv) {
  DisplayEnvironment environment;
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-platform" || arg == "--platform") environment.platformArgument = argv[i + 1];
  }
  environment.qtPlatform = Variable("QT_QPA_PLATFORM");
  environment.display = Variable("DISPLAY");
  environment.waylandDisplay = Variable("WAYLAND_DISPLAY");
  return environment;
}

bool HasDisplay(const DisplayEnvironment& environment) {
  if (!environment.display.empty() || !environment.waylandDisplay.empty()) return true;
  std::string_view list =
      !environment.platformArgument.empty() ? environment.platformArgument : environment.qtPlatform;
  // Qt tries the candidates of "a;b" in turn.
  while (true) {
    const std::size_t end = list.find(';');
    if (!NeedsServer(list.substr(0, end))) return true;
    if (end == std::string_view::npos) return false;
    list.remove_prefix(end + 1);
  }
}

}  // namespace quenlit
