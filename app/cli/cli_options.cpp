#include "cli/cli_options.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "cli/styled_text.h"
#include "query/source_table.h"
#include "text/encoding.h"
#include "text/utf8_reader.h"

namespace quenlit {
namespace {

struct KnownOption {
  std::string_view name;
  bool takesValue;
};
constexpr std::array<KnownOption, 14> kOptions = {{{"--source", true},
                                                   {"--pages", true},
                                                   {"--json", false},
                                                   {"--resolve", false},
                                                   {"--verbose", false},
                                                   {"--color", true},
                                                   {"--proxy", true},
                                                   {"--no-proxy", false},
                                                   {"--suggest", false},
                                                   {"--sources", true},
                                                   {"--print-sources", false},
                                                   {"--check-sources", false},
                                                   {"--help", false},
                                                   {"--version", false}}};

// What --suggest goes with: its request is the only thing it does.
constexpr std::array<std::string_view, 3> kSuggestOptions = {"--suggest", "--proxy", "--no-proxy"};

const KnownOption* FindOption(std::string_view name) {
  for (const KnownOption& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Echoes user input in a message without letting it break the message's line.
std::string Quoted(std::string_view arg) {
  return "\"" + PrintableText(arg) + "\"";
}

std::optional<int> PageCount(const std::string& value) {
  for (const char* pages : {"1", "2", "3", "5"}) {
    if (value == pages) return value[0] - '0';
  }
  return std::nullopt;
}

std::optional<ColourMode> ColourChoice(const std::string& value) {
  if (value == "auto") return ColourMode::kAuto;
  if (value == "never") return ColourMode::kNever;
  if (value == "always") return ColourMode::kAlways;
  return std::nullopt;
}

// Spaces or control characters would change what the transfer library reads
// out of the address.
bool IsProxyAddress(std::string_view value) {
  if (value.empty()) return false;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte == 0x7F) return false;
  }
  return true;
}

std::string JoinedWords(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  return joined;
}

bool HasControlCharacter(std::string_view utf8) {
  while (!utf8.empty()) {
    const Utf8Char c = ReadUtf8Char(utf8);
    if (IsControlCharacter(c.code)) return true;
    utf8.remove_prefix(c.size);
  }
  return false;
}

std::variant<Text, UsageError> KeywordText(const std::string& utf8) {
  if (utf8.empty()) return UsageError{"KEYWORD is empty"};
  if (!IsValidUtf8(utf8)) return UsageError{"KEYWORD is no valid UTF-8"};
  if (HasControlCharacter(utf8)) return UsageError{"KEYWORD holds a control character"};
  Text keyword = Utf8ToAnsi(utf8);
  // Conversion turns what the code page lacks into "?": searching for that
  // instead would be a different query.
  if (AnsiToUtf8(keyword) != utf8) {
    return UsageError{"KEYWORD holds a character that code page 936 (GBK) lacks"};
  }
  return keyword;
}

}  // namespace

std::variant<CliOptions, UsageError> ParseCliArgs(std::span<const std::string> args) {
  for (std::string_view wanted : {"--help", "-h", "--version"}) {
    for (const std::string& arg : args) {
      if (arg == "--") break;
      if (arg == wanted) {
        CliOptions options;
        options.command = wanted == "--version" ? CliCommand::kVersion : CliCommand::kHelp;
        return options;
      }
    }
  }

  CliOptions options;
  std::set<std::string_view> seen;
  std::vector<std::string> keywords;
  bool endOfOptions = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (endOfOptions || arg.size() < 2 || arg[0] != '-') {
      keywords.push_back(arg);
      continue;
    }
    if (arg == "--") {
      endOfOptions = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string_view name = std::string_view(arg).substr(0, equals);
    const KnownOption* option = FindOption(name);
    if (!option) {
      return UsageError{"unknown option " + Quoted(name) +
                        " (put -- before a KEYWORD that starts with -)"};
    }
    if (!seen.insert(option->name).second) {
      return UsageError{std::string(option->name) + " is given twice"};
    }
    std::string value;
    if (option->takesValue) {
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        return UsageError{std::string(option->name) + " needs a value"};
      }
    } else if (equals != std::string::npos) {
      return UsageError{std::string(option->name) + " takes no value"};
    }

    if (option->name == "--source") {
      options.sourceName = value;
    } else if (option->name == "--sources") {
      options.sourcesFile = value;
    } else if (option->name == "--print-sources") {
      options.command = CliCommand::kPrintSources;
    } else if (option->name == "--check-sources") {
      options.command = CliCommand::kCheckSources;
    } else if (option->name == "--pages") {
      const std::optional<int> pages = PageCount(value);
      if (!pages) return UsageError{"--pages takes 1, 2, 3 or 5, not " + Quoted(value)};
      options.pages = *pages;
    } else if (option->name == "--json") {
      options.json = true;
    } else if (option->name == "--resolve") {
      options.resolve = true;
    } else if (option->name == "--verbose") {
      options.verbose = true;
    } else if (option->name == "--color") {
      const std::optional<ColourMode> colour = ColourChoice(value);
      if (!colour) return UsageError{"--color takes never, always or auto, not " + Quoted(value)};
      options.colour = *colour;
    } else if (option->name == "--proxy") {
      // The value is not echoed: it may hold a user name and password.
      if (!IsProxyAddress(value)) {
        return UsageError{"--proxy takes a proxy URL such as http://proxy.example:8080"};
      }
      options.proxy = value;
    } else if (option->name == "--no-proxy") {
      options.proxy = std::string();
    } else if (option->name == "--suggest") {
      options.command = CliCommand::kSuggest;
    }
  }

  if (seen.contains("--proxy") && seen.contains("--no-proxy")) {
    return UsageError{"--proxy and --no-proxy exclude each other"};
  }
  if (options.command == CliCommand::kSuggest) {
    for (std::string_view name : seen) {
      if (std::ranges::find(kSuggestOptions, name) == kSuggestOptions.end()) {
        return UsageError{
            "--suggest takes a KEYWORD and no other option but --proxy or --no-proxy"};
      }
    }
  }
  if (options.command == CliCommand::kPrintSources) {
    if (seen.size() > (options.sourcesFile ? 2u : 1u) || !keywords.empty()) {
      return UsageError{"--print-sources takes no KEYWORD and no other option than --sources"};
    }
    return options;
  }
  if (options.command == CliCommand::kCheckSources) {
    const std::size_t allowed = options.sourcesFile ? 2u : 1u;
    if (seen.size() > allowed || keywords.size() + allowed > 2) {
      return UsageError{"--check-sources takes one FILE at most and no other option"};
    }
    if (!keywords.empty()) options.sourcesFile = keywords.front();
    return options;
  }
  if (keywords.empty()) return UsageError{"KEYWORD is missing"};
  if (keywords.size() > 1 && std::ranges::find(keywords, "") != keywords.end()) {
    return UsageError{"KEYWORD has an empty word"};
  }
  auto keyword = KeywordText(JoinedWords(keywords));
  if (auto* error = std::get_if<UsageError>(&keyword)) return *error;
  options.keyword = std::get<Text>(std::move(keyword));
  return options;
}

std::optional<UsageError> PickSource(CliOptions& options, std::span<const SourceRow> table) {
  const std::optional<std::string>& value = options.sourceName;
  std::string names;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string name = AnsiToUtf8(table[i].name);
    if (!value || *value == std::to_string(i) || *value == name) {
      options.source = static_cast<int>(i);
      return std::nullopt;
    }
    names += (i == 0 ? "" : " ") + name;
  }
  if (table.empty()) return UsageError{"no source is in force"};
  return UsageError{"--source takes 0 to " + std::to_string(table.size() - 1) +
                    " or a source name (" + PrintableText(names) + "), not " + Quoted(*value)};
}

}  // namespace quenlit
