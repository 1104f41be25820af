#include "support/config_home.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace quenlit::test {

ConfigHome::ConfigHome() {
  std::string name = (std::filesystem::temp_directory_path() / "quenlit-config-XXXXXX").string();
  if (::mkdtemp(name.data()) == nullptr) {
    throw std::filesystem::filesystem_error("mkdtemp", name,
                                            std::error_code(errno, std::generic_category()));
  }
  path_ = name;
  if (const char* current = std::getenv("XDG_CONFIG_HOME")) saved_ = current;
  ::setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
}

ConfigHome::~ConfigHome() {
  if (saved_) {
    ::setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace quenlit::test
