#pragma once
// XDG_CONFIG_HOME pointed at a new, empty temporary directory for as long as
// the object lives, so that no configuration file of the user's takes part in
// a test; programs the test starts inherit it.
//
//   const test::ConfigHome config;  // config.path() / "quenlit" / ...

#include <filesystem>
#include <optional>
#include <string>

namespace quenlit::test {

class ConfigHome {
 public:
  ConfigHome();   // throws std::filesystem::filesystem_error when no directory can be made
  ~ConfigHome();  // the variable as it was, the directory removed
  ConfigHome(const ConfigHome&) = delete;
  ConfigHome& operator=(const ConfigHome&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::optional<std::string> saved_;
};

}  // namespace quenlit::test
