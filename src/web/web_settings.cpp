#include "web/web_settings.h"

#include <mutex>

namespace quenlit {
namespace {

std::mutex gSettingsMutex;
std::string gExtraCaFile;

}  // namespace

void SetExtraCaFile(std::string path) {
  std::lock_guard lock(gSettingsMutex);
  gExtraCaFile = std::move(path);
}

std::string ExtraCaFile() {
  std::lock_guard lock(gSettingsMutex);
  return gExtraCaFile;
}

}  // namespace quenlit
