#include "cli/run_cli.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <variant>

#include "cli/cli_options.h"
#include "cli/search_command.h"
#include "cli/sources_command.h"
#include "cli/suggest_command.h"
#include "query/query_outcome.h"
#include "web/web_settings.h"

namespace quenlit {
namespace {

constexpr int kWriteFailedStatus = 5;

int Usage(const UsageError& error, std::ostream& err) {
  err << "quenlit-cli: " << error.message << " (see quenlit-cli --help)\n" << std::flush;
  return kExitUsage;
}

constexpr std::string_view kHelp =
    R"(Usage: quenlit-cli [OPTION]... KEYWORD...
       quenlit-cli [--proxy URL | --no-proxy] --suggest KEYWORD...
       quenlit-cli -h | --help | --version
       quenlit-cli [--sources FILE] --print-sources
       quenlit-cli --check-sources [FILE]

Searches one source for KEYWORD and lists the results: index, title, abstract
and address, one result per line (the site's emphasis in red on a terminal).
Several words form one keyword, joined by spaces. Addresses are never cut: on
a narrow terminal the other columns give way, or each result takes a block of
lines.

  --source N     the source, by number or name (default 0):
                 0 百度经验  1 百度知道  2 百度百科  3 百度文库  4 百度一下,
                 then those a sources file adds
  --pages N      how many result pages to fetch: 1, 2, 3 or 5 (default 2)
  --json         one JSON object per result instead of the table
  --resolve      give the address "查看原文" opens (the redirect target for a
                 source of redirect links, as 4); with --json as "open"
  --verbose      progress on stderr even when it is no terminal
  --color WHEN   colour the emphasis: never, always or auto (default: on a
                 terminal whose TERM is not "dumb", unless NO_COLOR is set
                 and not empty)
  --proxy URL    fetch through this proxy (http://, https:// or socks5://...)
  --no-proxy     fetch directly, whatever http_proxy and the like say
  --suggest      list the keyword suggestions for KEYWORD
  --sources FILE     read the sources from FILE (with a query too) instead of
                     $XDG_CONFIG_HOME/quenlit/sources.toml, by default
                     ~/.config/quenlit/sources.toml
  --print-sources    write the sources in force as a sources file to stdout
  --check-sources    read FILE (or the sources file in use), compile every pattern
  -h, --help     show this help
  --version      show the version

Put -- before a KEYWORD that starts with "-". Progress and the final status
go to stderr.

JSON fields: "row", "title" and "abstract" (the list's cells, emphasis in
[ ] and 『 』), "question" and "answer" (the detail panes' texts: "#6" starts
the site's emphasis, "#0" ends it), "address", and with --resolve "open";
null where the result has none.

Exit status (the last line on stderr says why a query failed):
  0  the query ended with "状态：完成" (or the suggestion list would be shown)
  1  pages arrived but nothing was found (or the list would be hidden)
  2  usage error, or a sources file with problems (each on stderr with its place)
  3  no page could be fetched (unreachable host, time-out, error status)
  4  the site answered with a verification page instead of results
  5  the output could not be written (a full disk, a closed stdout)
)";

// Standard output is a pipe whose reader has closed it.
bool StdoutReaderGone() {
  struct stat info {};
  if (fstat(STDOUT_FILENO, &info) != 0 || !S_ISFIFO(info.st_mode)) return false;
  pollfd fd{STDOUT_FILENO, POLLOUT, 0};
  return poll(&fd, 1, 0) == 1 && (fd.revents & POLLERR) != 0;
}

// After the last write: the results that did not reach their reader make
// the run fail, with one line saying so.
int CheckedStatus(int status, std::ostream& out, std::ostream& err) {
  errno = 0;
  out.flush();
  if (!out.fail()) return status;
  const int reason = errno;
  // The reader chose to stop (`| head`): nothing to tell it. The failed
  // write may lie further back than this flush, its errno gone.
  if (reason == EPIPE || (&out == &std::cout && StdoutReaderGone())) return kWriteFailedStatus;
  err << "quenlit-cli: the output could not be written";
  if (reason != 0) err << ": " << std::strerror(reason);
  err << '\n' << std::flush;
  return kWriteFailedStatus;
}

// The proxy choice of one run, undone at its end: a process may run the
// command again (the tests do) with another choice.
class ProxyChoice {
 public:
  explicit ProxyChoice(const std::optional<std::string>& proxy) : previous_(ProxyOverride()) {
    if (proxy) SetProxyOverride(*proxy);
  }
  ~ProxyChoice() { SetProxyOverride(previous_); }
  ProxyChoice(const ProxyChoice&) = delete;
  ProxyChoice& operator=(const ProxyChoice&) = delete;

 private:
  std::optional<std::string> previous_;
};

}  // namespace

int RunCli(std::span<const std::string> args, std::ostream& out, std::ostream& err,
           const TerminalInfo& terminal, const SiteHosts& hosts) {
  std::variant<CliOptions, UsageError> parsed = ParseCliArgs(args);
  if (const auto* error = std::get_if<UsageError>(&parsed)) return Usage(*error, err);
  CliOptions& options = std::get<CliOptions>(parsed);
  const ProxyChoice proxy(options.proxy);
  const auto builtIn = SourceTable(hosts);
  switch (options.command) {
    case CliCommand::kHelp:
      out << kHelp;
      return CheckedStatus(0, out, err);
    case CliCommand::kVersion:
      out << "quenlit-cli " QUENLIT_VERSION "\n";
      return CheckedStatus(0, out, err);
    case CliCommand::kSuggest:
      return CheckedStatus(RunSuggest(options, out, err, hosts), out, err);
    case CliCommand::kPrintSources:
      return CheckedStatus(PrintSources(options.sourcesFile, builtIn, out, err), out, err);
    case CliCommand::kCheckSources:
      return CheckedStatus(CheckSources(options.sourcesFile, builtIn, out, err), out, err);
    case CliCommand::kQuery:
      break;
  }
  const auto table = CliSources(options.sourcesFile, builtIn, err);
  if (!table) return kSourcesFileStatus;
  if (const auto error = PickSource(options, *table)) return Usage(*error, err);
  return CheckedStatus(RunSearch(options, (*table)[static_cast<std::size_t>(options.source)], out,
                                 err, terminal, hosts),
                       out, err);
}

}  // namespace quenlit
