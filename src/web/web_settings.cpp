#include "web/web_settings.h"

#include <mutex>

namespace quenlit {
namespace {

std::mutex gSettingsMutex;
std::string gExtraCaFile;
std::optional<std::string> gProxyOverride;

}  // namespace

void SetExtraCaFile(std::string path) {
  std::lock_guard lock(gSettingsMutex);
  gExtraCaFile = std::move(path);
}

std::string ExtraCaFile() {
  std::lock_guard lock(gSettingsMutex);
  return gExtraCaFile;
}

void SetProxyOverride(std::optional<std::string> proxy) {
  std::lock_guard lock(gSettingsMutex);
  gProxyOverride = std::move(proxy);
}

std::optional<std::string> ProxyOverride() {
  std::lock_guard lock(gSettingsMutex);
  return gProxyOverride;
}

}  // namespace quenlit
