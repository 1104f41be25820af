#include "query/xdg_path.h"

#include <cstdlib>

namespace quenlit {

std::string XdgPath(const char* variable, std::string_view homeFolder, std::string_view file) {
  const std::string tail = "/quenlit/" + std::string(file);
  // The base directories say a relative value is to be ignored.
  const char* base = std::getenv(variable);
  if (base && base[0] == '/') return base + tail;
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return home + ("/" + std::string(homeFolder)) + tail;
  return {};
}

}  // namespace quenlit
