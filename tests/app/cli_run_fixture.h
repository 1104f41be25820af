#pragma once
// quenlit-cli run in-process, every host it contacts pointed at loopback HTTPS
// servers standing in for the search sites and the suggestion service.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "cli_at_fixture_sites.h"
#include "fixture_sites.h"
#include "query/site_hosts.h"
#include "support/loopback_server.h"

namespace quenlit::testing {

// `text` without its colour and line-clearing escape sequences.
inline std::string WithoutEscapes(const std::string& text) {
  static const std::regex escape("\x1b\\[[0-9;]*[mK]");
  return std::regex_replace(text, escape, "");
}

class CliRunTest : public ::testing::Test {
 protected:
  CliRun Cli(std::vector<std::string> args, const TerminalInfo& terminal = {}) {
    std::ostringstream out, err;
    CliRun run;
    run.status = RunCli(args, out, err, terminal, hosts_);
    run.out = out.str();
    run.err = err.str();
    return run;
  }

  // Every host the program contacts pointed at `server`.
  std::string PointHostsAt(const test::LoopbackServer& server) {
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    hosts_ = {host, host, host, host, host, host, "seg"};
    return host;
  }

  SiteHosts hosts_;
};

// The fixture sites of the query tests; their questions-and-answers page has
// three results, the third without an answer.
class FixtureSitesTest : public CliRunTest {
 protected:
  void SetUp() override { hosts_ = sites_.hosts(); }

  std::string Address(int source, const std::string& path) const {
    return "https://" + sites_.Host(source) + path;
  }

  test::FixtureSites sites_;
};

}  // namespace quenlit::testing
