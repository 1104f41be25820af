// quenlit-cli as its own process, pointed at loopback sites: the command line's
// main with the site hosts and the extra CA taken from the first arguments, so
// a benchmark can time whole one-shot runs. The program proper reads neither
// from its arguments; this one exists only under bench/.
//
// Usage: cli_at_loopback CA_FILE HOST0 HOST1 HOST2 HOST3 HOST4 [quenlit-cli arguments]

#include <iostream>
#include <string>
#include <vector>

#include "bench/loopback_sites.h"
#include "cli/run_cli.h"

int main(int argc, char** argv) {
  constexpr int kFixed = 7;
  if (argc < kFixed) return 2;
  const quenlit::SiteHosts hosts = quenlit::LoopbackSites(argv[1], argv + 2);
  const std::vector<std::string> args(argv + kFixed, argv + argc);
  return quenlit::RunCli(args, std::cout, std::cerr, quenlit::TerminalInfo{}, hosts);
}
