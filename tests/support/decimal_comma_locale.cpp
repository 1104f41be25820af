#include "support/decimal_comma_locale.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace quenlit::test {
namespace {

constexpr const char* kLocale = "de_DE.UTF-8";

// The compiled locale, made once per process and removed at its exit.
struct CompiledLocale {
  CompiledLocale() {
    std::error_code ec;
    const auto base =
        std::filesystem::temp_directory_path(ec) / ("quenlit-locale-" + std::to_string(::getpid()));
    std::filesystem::create_directories(base, ec);
    if (ec) {
      error = "cannot make " + base.string() + ": " + ec.message();
      return;
    }
    dir = base.string();
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + (base / kLocale).string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
      error = "localedef failed (are the i18n sources of the 'locales' package installed?)";
    }
  }
  ~CompiledLocale() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }

  std::string dir;
  std::string error;
};

}  // namespace

DecimalCommaLocale::DecimalCommaLocale() {
  if (const char* current = std::setlocale(LC_ALL, nullptr)) saved_ = current;
  if (const char* path = std::getenv("LOCPATH")) savedPath_ = path;
  static const CompiledLocale compiled;
  error_ = compiled.error;
  if (!error_.empty()) return;
  ::setenv("LOCPATH", compiled.dir.c_str(), 1);
  if (std::setlocale(LC_ALL, kLocale) == nullptr) {
    error_ = std::string("setlocale(") + kLocale + ") failed with LOCPATH=" + compiled.dir;
    return;
  }
  char probe[8];
  std::snprintf(probe, sizeof probe, "%.1f", 2.5);
  if (std::string(probe) != "2,5") error_ = std::string("no decimal comma: ") + probe;
}

DecimalCommaLocale::~DecimalCommaLocale() {
  std::setlocale(LC_ALL, saved_.empty() ? "C" : saved_.c_str());
  if (savedPath_) {
    ::setenv("LOCPATH", savedPath_->c_str(), 1);
  } else {
    ::unsetenv("LOCPATH");
  }
}

}  // namespace quenlit::test
