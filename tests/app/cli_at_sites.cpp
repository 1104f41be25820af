// quenlit-cli pointed at test sites, for tests that must run it as a program
// of its own (on a pseudo-terminal):
//   cli_at_sites CA_FILE HOST0 HOST1 HOST2 HOST3 HOST4 [quenlit-cli arguments]...
// HOSTn stands in for the n-th built-in source's host; the CA is trusted.

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "query/site_hosts.h"
#include "web/web_settings.h"

int main(int argc, char** argv) {
  if (argc < 7) {
    std::cerr << "usage: cli_at_sites CA_FILE HOST0 HOST1 HOST2 HOST3 HOST4 [ARG]...\n";
    return 64;
  }
  std::signal(SIGPIPE, SIG_IGN);
  quenlit::SetExtraCaFile(argv[1]);
  quenlit::SiteHosts hosts;
  hosts.ExperienceSiteHost = argv[2];
  hosts.AnswersSiteHost = argv[3];
  hosts.EncyclopediaSiteHost = argv[4];
  hosts.LibrarySiteHost = argv[5];
  hosts.WebSearchHost = argv[6];
  const std::vector<std::string> args(argv + 7, argv + argc);
  return quenlit::RunCli(args, std::cout, std::cerr, quenlit::ReadTerminalInfo(), hosts);
}
