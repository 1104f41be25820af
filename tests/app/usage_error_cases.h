#pragma once
// Command lines that are usage errors, for the in-process run and the
// executable alike.

#include <string>
#include <vector>

namespace quenlit::testing {

inline const std::vector<std::vector<std::string>>& UsageErrorCases() {
  static const std::vector<std::vector<std::string>> cases = {
      {},
      {""},
      {"--source", "5", "手机"},
      {"--source", "百度", "手机"},
      {"--pages", "4", "手机"},
      {"--pages"},
      {"--json", "--json", "手机"},
      {"--frobnicate", "手机"},
      {"--color", "sometimes", "手机"},
      {"--proxy", "http://127.0.0.1:1", "--no-proxy", "手机"},
      {"手机", ""},
      {"--suggest", "--pages", "1", "手机"},
      {"--suggest", ""},
      {"手机\n"},
      {"--json", "--csv", "手机"},
      {"--start-page", "0", "手机"},
      {"--source", "1", "--time", "day", "手机"},
  };
  return cases;
}

}  // namespace quenlit::testing
