#pragma once
// Whether the window has a display to open on, checked before Qt would abort
// for want of one.

#include <string>
#include <string_view>

namespace quenlit {

inline constexpr std::string_view kNoDisplayMessage =
    "no display found: set DISPLAY or WAYLAND_DISPLAY, or use quenlit-cli";

// What Qt picks its platform plugin from; an unset variable is "".
struct DisplayEnvironment {
  std::string platformArgument;  // the value after "-platform" on the command line
  std::string qtPlatform;        // QT_QPA_PLATFORM
  std::string display;           // DISPLAY
  std::string waylandDisplay;    // WAYLAND_DISPLAY
};

// This process's command line and environment.
DisplayEnvironment ReadDisplayEnvironment(int argc, char** argv);

// False when every platform Qt may pick (the argument's list, else
// QT_QPA_PLATFORM's, else the default) needs a display server and neither
// DISPLAY nor WAYLAND_DISPLAY names one. Platforms without a server
// (offscreen, minimal, vnc, linuxfb, eglfs...) need none.
bool HasDisplay(const DisplayEnvironment& environment);

}  // namespace quenlit
