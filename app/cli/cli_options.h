#pragma once
// The command line of quenlit-cli:
//   quenlit-cli [--source N] [--pages N] [--json] [--resolve] [--verbose] KEYWORD
//   quenlit-cli --suggest KEYWORD
//   quenlit-cli --help | --version
// Options take their value as the next argument or after "=" (--pages=3);
// "--" ends the options, so a keyword may start with "-".

#include <span>
#include <string>
#include <variant>

#include "text/gbk_text.h"

namespace quenlit {

enum class CliCommand { kQuery, kSuggest, kHelp, kVersion };

struct CliOptions {
  CliCommand command = CliCommand::kQuery;
  int source = 0;  // 0..4
  int pages = 2;   // 1, 2, 3 or 5
  bool json = false;
  bool resolve = false;
  bool verbose = false;
  Text keyword;  // code page 936, never empty for kQuery and kSuggest
};

struct UsageError {
  std::string message;  // UTF-8, one line, without the program name
};

// `args` without the program name, each UTF-8. --help or --version anywhere
// before "--" wins over everything else. A usage error for an unknown or
// repeated option, a missing or bad value, options that do not go with
// --suggest, no KEYWORD or more than one, and a KEYWORD that is empty, is no
// valid UTF-8, holds a control character or a character code page 936 lacks.
std::variant<CliOptions, UsageError> ParseCliArgs(std::span<const std::string> args);

}  // namespace quenlit
