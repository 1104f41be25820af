#include "cli/cli_options.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "cli/query_options.h"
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
constexpr std::array<KnownOption, 19> kOptions = {{{"--source", true},
                                                   {"--pages", true},
                                                   {"--start-page", true},
                                                   {"--time", true},
                                                   {"--json", false},
                                                   {"--csv", false},
                                                   {"--open", true},
                                                   {"--interactive", false},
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
  if (utf8.empty()) return UsageError{"关键词为空"};
  if (!IsValidUtf8(utf8)) return UsageError{"关键词不是有效的UTF-8文本"};
  if (HasControlCharacter(utf8)) return UsageError{"关键词含有控制字符"};
  Text keyword = Utf8ToAnsi(utf8);
  // Conversion turns what the code page lacks into "?": searching for that
  // instead would be a different query.
  if (AnsiToUtf8(keyword) != utf8) {
    return UsageError{"关键词含有代码页936（GBK）中没有的字符"};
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
    const std::string_view name =
        arg == "-i" ? "--interactive" : std::string_view(arg).substr(0, equals);
    const KnownOption* option = FindOption(name);
    if (!option) {
      return UsageError{"未知的选项" + Quoted(name) + "（以-开头的关键词前请加--）"};
    }
    if (!seen.insert(option->name).second) {
      return UsageError{std::string(option->name) + "重复给出"};
    }
    std::string value;
    if (option->takesValue) {
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        return UsageError{std::string(option->name) + "需要一个值"};
      }
    } else if (equals != std::string::npos) {
      return UsageError{std::string(option->name) + "不接受值"};
    }

    if (option->name == "--source") {
      options.sourceName = value;
      options.allSources = value == "all";
    } else if (option->name == "--sources") {
      options.sourcesFile = value;
    } else if (option->name == "--print-sources") {
      options.command = CliCommand::kPrintSources;
    } else if (option->name == "--check-sources") {
      options.command = CliCommand::kCheckSources;
    } else if (option->name == "--pages") {
      const std::optional<int> pages = PageCount(value);
      if (!pages) return UsageError{"--pages只能是1、2、3或5，而不是" + Quoted(value)};
      options.pages = *pages;
    } else if (const std::optional<UsageError> error =
                   ReadQueryOption(option->name, value, options)) {
      return *error;
    } else if (option->name == "--json") {
      options.json = true;
    } else if (option->name == "--resolve") {
      options.resolve = true;
    } else if (option->name == "--verbose") {
      options.verbose = true;
    } else if (option->name == "--color") {
      const std::optional<ColourMode> colour = ColourChoice(value);
      if (!colour) return UsageError{"--color只能是never、always或auto，而不是" + Quoted(value)};
      options.colour = *colour;
    } else if (option->name == "--proxy") {
      // The value is not echoed: it may hold a user name and password.
      if (!IsProxyAddress(value)) {
        return UsageError{"--proxy需要代理地址，例如http://proxy.example:8080"};
      }
      options.proxy = value;
    } else if (option->name == "--no-proxy") {
      options.proxy = std::string();
    } else if (option->name == "--suggest") {
      options.command = CliCommand::kSuggest;
    }
  }

  if (seen.contains("--proxy") && seen.contains("--no-proxy")) {
    return UsageError{"--proxy与--no-proxy不能同时使用"};
  }
  if (const std::optional<UsageError> error = CheckQueryOptions(options)) return *error;
  if (options.command == CliCommand::kSuggest) {
    for (std::string_view name : seen) {
      if (std::ranges::find(kSuggestOptions, name) == kSuggestOptions.end()) {
        return UsageError{"--suggest只接受关键词及--proxy或--no-proxy"};
      }
    }
  }
  if (options.command == CliCommand::kPrintSources) {
    if (seen.size() > (options.sourcesFile ? 2u : 1u) || !keywords.empty()) {
      return UsageError{"--print-sources不接受关键词，只能与--sources同用"};
    }
    return options;
  }
  if (options.command == CliCommand::kCheckSources) {
    const std::size_t allowed = options.sourcesFile ? 2u : 1u;
    if (seen.size() > allowed || keywords.size() + allowed > 2) {
      return UsageError{"--check-sources最多接受一个文件，不能与其他选项同用"};
    }
    if (!keywords.empty()) options.sourcesFile = keywords.front();
    return options;
  }
  if (keywords.empty()) return UsageError{"缺少关键词"};
  if (keywords.size() > 1 && std::ranges::find(keywords, "") != keywords.end()) {
    return UsageError{"关键词中有空的词"};
  }
  auto keyword = KeywordText(JoinedWords(keywords));
  if (auto* error = std::get_if<UsageError>(&keyword)) return *error;
  options.keyword = std::get<Text>(std::move(keyword));
  return options;
}

std::optional<UsageError> PickSource(CliOptions& options, std::span<const SourceRow> table) {
  if (options.allSources && !table.empty()) return std::nullopt;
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
  if (table.empty()) return UsageError{"没有可用的来源"};
  return UsageError{"--source只能是0到" + std::to_string(table.size() - 1) + "的编号或来源名称（" +
                    PrintableText(names) + "），而不是" + Quoted(*value)};
}

}  // namespace quenlit
