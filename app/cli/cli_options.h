#pragma once
// The command line of quenlit-cli:
//   quenlit-cli [--source N|all] [--pages N] [--start-page N] [--time SPAN]
//               [--json | --csv] [--resolve] [--open N] [-i] [--verbose]
//               [--color WHEN] [--proxy URL | --no-proxy] [--sources FILE] KEYWORD...
//   quenlit-cli [--proxy URL | --no-proxy] --suggest KEYWORD...
//   quenlit-cli [--sources FILE] --print-sources
//   quenlit-cli --check-sources [FILE]
//   quenlit-cli -h | --help | --version
// Options take their value as the next argument or after "=" (--pages=3);
// "--" ends the options, so a keyword may start with "-". The words of the
// keyword, wherever they stand, form one keyword joined by spaces.

#include <optional>
#include <span>
#include <string>
#include <variant>

#include "cli/terminal_info.h"
#include "query/source_table.h"
#include "query/time_range.h"
#include "text/gbk_text.h"

namespace quenlit {

enum class CliCommand { kQuery, kSuggest, kPrintSources, kCheckSources, kHelp, kVersion };

struct CliOptions {
  CliCommand command = CliCommand::kQuery;
  int source = 0;                         // the index PickSource finds for sourceName
  std::optional<std::string> sourceName;  // --source as given (UTF-8); nullopt: the first source
  // --sources, or the FILE of --check-sources; nullopt: the default file if any.
  std::optional<std::string> sourcesFile;
  int pages = 2;                 // 1, 2, 3 or 5
  int startPage = 1;             // 1 to kMaxFirstPage
  std::optional<TimeSpan> time;  // --time; nullopt: any time
  bool allSources = false;       // --source all: every source at once
  bool json = false;
  bool csv = false;
  std::optional<int> open;  // --open: the row to open, 1-based as the table counts
  bool interactive = false;
  bool resolve = false;
  bool verbose = false;
  ColourMode colour = ColourMode::kAuto;
  // nullopt: the environment's proxy settings; "": no proxy at all;
  // otherwise the proxy's URL, which may hold credentials: never echo it.
  std::optional<std::string> proxy;
  Text keyword;  // code page 936, never empty for kQuery and kSuggest, empty otherwise
};

struct UsageError {
  std::string message;  // UTF-8, one line, without the program name
};

// `args` without the program name, each UTF-8. -h, --help or --version
// anywhere before "--" wins over everything else. A usage error for an
// unknown or repeated option, a missing or bad value, --proxy with --no-proxy,
// options that do not go with --suggest, --print-sources or --check-sources,
// no KEYWORD (none, or one FILE for --check-sources), an empty word, and a
// KEYWORD that is no valid UTF-8, holds a control character or a character
// code page 936 lacks.
std::variant<CliOptions, UsageError> ParseCliArgs(std::span<const std::string> args);

// Sets options.source to the row of `table` that options.sourceName names by
// index or name; a usage error listing the table when none does. Does
// nothing for --source all.
std::optional<UsageError> PickSource(CliOptions& options, std::span<const SourceRow> table);

}  // namespace quenlit
