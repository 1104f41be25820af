#pragma once
// Shared by the web tests: trusting the loopback CA and reading recorded requests.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/raw_request.h"
#include "support/test_certificates.h"
#include "web/web_settings.h"

namespace quenlit {

// Test fixture whose HTTPS requests trust the loopback servers' CA.
class WebTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SetExtraCaFile(test::TestCertificates::Shared().ca_file()); }
};

// The header lines of `request` after its Host line, as sent.
inline std::vector<std::string> LinesAfterHost(const test::RawRequest& request) {
  std::vector<std::string> lines = request.lines;
  if (!lines.empty() && lines.front().rfind("Host: ", 0) == 0) lines.erase(lines.begin());
  return lines;
}

// Sets the process-wide proxy override for its lifetime.
class ScopedProxyOverride {
 public:
  explicit ScopedProxyOverride(std::string proxy) { SetProxyOverride(std::move(proxy)); }
  ~ScopedProxyOverride() { SetProxyOverride(std::nullopt); }
  ScopedProxyOverride(const ScopedProxyOverride&) = delete;
  ScopedProxyOverride& operator=(const ScopedProxyOverride&) = delete;
};

inline constexpr const char* kIeAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

}  // namespace quenlit
