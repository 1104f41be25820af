#pragma once
// quenlit-cli run in-process against the fixture sites, with its input and
// whether stdin and stdout count as terminals given by the test.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "fixture_sites.h"

namespace quenlit::testing {

struct CliRun {
  int status = -1;
  std::string out, err;
};

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class CliAtFixtureSites : public ::testing::Test {
 protected:
  CliRun Cli(std::vector<std::string> args, const std::string& input = "", bool terminal = false) {
    std::ostringstream out, err;
    std::istringstream in(input);
    TerminalInfo info;
    info.stdinIsTerminal = info.stdoutIsTerminal = terminal;
    CliRun run;
    run.status = RunCli(args, out, err, info, sites_.hosts(), in);
    run.out = out.str();
    run.err = err.str();
    return run;
  }
  std::string Address(int source, const std::string& path) const {
    return "https://" + sites_.Host(source) + path;
  }

  test::FixtureSites sites_;
};

}  // namespace quenlit::testing
