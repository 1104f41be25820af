#include "cli/run_cli.h"

#include <variant>

#include "cli/cli_options.h"
#include "cli/search_command.h"
#include "cli/suggest_command.h"

namespace quenlit {
namespace {

constexpr int kUsageStatus = 2;

constexpr std::string_view kHelp =
    R"(Usage: quenlit-cli [--source N] [--pages N] [--json] [--resolve] [--verbose] KEYWORD
       quenlit-cli --suggest KEYWORD
       quenlit-cli --help | --version

Searches one source for KEYWORD and lists the results: index, title, abstract
and address, one result per line (the site's emphasis in red on a terminal).

  --source N   the source, by number or name (default 0):
               0 百度经验  1 百度知道  2 百度百科  3 百度文库  4 百度一下
  --pages N    how many result pages to fetch: 1, 2, 3 or 5 (default 2)
  --json       one JSON object per result instead of the table
  --resolve    give the address "查看原文" opens (source 4: the redirect target);
               with --json as "open"
  --verbose    progress on stderr even when it is no terminal
  --suggest    list the keyword suggestions for KEYWORD
  --help       show this help
  --version    show the version

Put -- before a KEYWORD that starts with "-". Progress and the final status
go to stderr.

Exit status: 0 the query ended with "状态：完成" (or the suggestion list would
be shown), 1 it ended with "状态：失败" (or the list would be hidden), 2 usage
error.
)";

}  // namespace

int RunCli(std::span<const std::string> args, std::ostream& out, std::ostream& err,
           const TerminalInfo& terminal, const SiteHosts& hosts) {
  const std::variant<CliOptions, UsageError> parsed = ParseCliArgs(args);
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    err << "quenlit-cli: " << error->message << " (see quenlit-cli --help)\n" << std::flush;
    return kUsageStatus;
  }
  const CliOptions& options = std::get<CliOptions>(parsed);
  switch (options.command) {
    case CliCommand::kHelp:
      out << kHelp << std::flush;
      return 0;
    case CliCommand::kVersion:
      out << "quenlit-cli " QUENLIT_VERSION "\n" << std::flush;
      return 0;
    case CliCommand::kSuggest:
      return RunSuggest(options, out, err, hosts);
    case CliCommand::kQuery:
      break;
  }
  return RunSearch(options, out, err, terminal, hosts);
}

}  // namespace quenlit
