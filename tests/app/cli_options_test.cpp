// The command line: what each accepted form means, and which forms are
// usage errors.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "cli/cli_options.h"
#include "text/encoding.h"

namespace quenlit {
namespace {

// Parsed, and the source picked from the built-in table.
std::variant<CliOptions, UsageError> Parse(std::vector<std::string> args) {
  auto parsed = ParseCliArgs(args);
  if (auto* options = std::get_if<CliOptions>(&parsed)) {
    if (auto error = PickSource(*options, SourceTable())) return *error;
  }
  return parsed;
}

CliOptions Parsed(std::vector<std::string> args) {
  auto parsed = Parse(std::move(args));
  if (auto* error = std::get_if<UsageError>(&parsed)) {
    ADD_FAILURE() << "usage error: " << error->message;
    return {};
  }
  return std::get<CliOptions>(parsed);
}

TEST(ParseCliArgs, DefaultsAreTheOpeningWindow) {
  const CliOptions o = Parsed({"手机"});
  EXPECT_EQ(o.command, CliCommand::kQuery);
  EXPECT_EQ(o.source, 0);
  EXPECT_EQ(o.pages, 2);
  EXPECT_FALSE(o.json || o.resolve || o.verbose);
  EXPECT_EQ(o.colour, ColourMode::kAuto);
  EXPECT_EQ(o.proxy, std::nullopt);
  EXPECT_EQ(o.keyword, Utf8ToAnsi("手机"));
}

TEST(ParseCliArgs, AcceptedForms) {
  const CliOptions all =
      Parsed({"--source", "4", "--pages=5", "--json", "--resolve", "--verbose", "a b"});
  EXPECT_EQ(all.source, 4);
  EXPECT_EQ(all.pages, 5);
  EXPECT_TRUE(all.json && all.resolve && all.verbose);
  EXPECT_EQ(all.keyword, "a b");

  EXPECT_EQ(Parsed({"--source=百度知道", "x"}).source, 1);
  EXPECT_EQ(Parsed({"x", "--source", "百度一下"}).source, 4);
  EXPECT_EQ(Parsed({"--pages", "1", "x"}).pages, 1);
  // After "--" everything is the keyword, even what looks like an option.
  EXPECT_EQ(Parsed({"--", "-site:x"}).keyword, "-site:x");
  EXPECT_EQ(Parsed({"--", "--help"}).keyword, "--help");
  EXPECT_EQ(Parsed({"-"}).keyword, "-");
  // A keyword of spaces is no empty keyword.
  EXPECT_EQ(Parsed({"  "}).keyword, "  ");
  // Code page 936 is what the engine gets, "&" and all.
  EXPECT_EQ(Parsed({"手机&套"}).keyword, Utf8ToAnsi("手机&套"));

  // The words of the keyword, wherever they stand, joined by spaces.
  EXPECT_EQ(Parsed({"手机", "套", "--pages", "1", "怎么选"}).keyword, Utf8ToAnsi("手机 套 怎么选"));
  EXPECT_EQ(Parsed({"a", "--", "-b", "--json"}).keyword, "a -b --json");

  EXPECT_EQ(Parsed({"--color=never", "x"}).colour, ColourMode::kNever);
  EXPECT_EQ(Parsed({"--color", "always", "x"}).colour, ColourMode::kAlways);
  EXPECT_EQ(Parsed({"--color=auto", "x"}).colour, ColourMode::kAuto);
  EXPECT_EQ(Parsed({"--proxy", "http://u:p@127.0.0.1:3128", "x"}).proxy,
            "http://u:p@127.0.0.1:3128");
  EXPECT_EQ(Parsed({"--no-proxy", "x"}).proxy, "");

  const CliOptions suggest = Parsed({"--suggest", "手机"});
  EXPECT_EQ(suggest.command, CliCommand::kSuggest);
  EXPECT_EQ(suggest.keyword, Utf8ToAnsi("手机"));

  const struct {
    std::vector<std::string> args;
    CliCommand command;
    std::optional<std::string> file;
  } sourceForms[] = {
      {{"--sources", "s.toml", "x"}, CliCommand::kQuery, "s.toml"},
      {{"--print-sources"}, CliCommand::kPrintSources, std::nullopt},
      {{"--sources=s.toml", "--print-sources"}, CliCommand::kPrintSources, "s.toml"},
      {{"--check-sources"}, CliCommand::kCheckSources, std::nullopt},
      {{"--check-sources", "c.toml"}, CliCommand::kCheckSources, "c.toml"},
      {{"--sources", "s.toml", "--check-sources"}, CliCommand::kCheckSources, "s.toml"},
  };
  for (const auto& form : sourceForms) {
    const CliOptions o = Parsed(form.args);
    EXPECT_EQ(o.command, form.command) << form.args[0];
    EXPECT_EQ(o.sourcesFile, form.file) << form.args[0];
  }
  // Any name of the table in force, added ones included.
  const auto builtIn = SourceTable();
  std::vector<SourceRow> table(builtIn.begin(), builtIn.end());
  table.push_back({Utf8ToAnsi("新源"), "https://e/?q=", "a", "b", "c", "", {}});
  CliOptions added = std::get<CliOptions>(
      ParseCliArgs(std::vector<std::string>{"--sources", "s.toml", "--source", "新源", "x"}));
  EXPECT_EQ(PickSource(added, table), std::nullopt);
  EXPECT_EQ(added.source, 5);
  added.sourceName = "6";
  const auto error = PickSource(added, table);
  ASSERT_TRUE(error);
  EXPECT_NE(error->message.find("--source只能是0到5的编号或来源名称（百度经验 百度知道 "
                                "百度百科 百度文库 百度一下 新源）"),
            std::string::npos)
      << error->message;

  EXPECT_EQ(Parsed({"--help"}).command, CliCommand::kHelp);
  EXPECT_EQ(Parsed({"x", "-h", "--pages", "9"}).command, CliCommand::kHelp);
  EXPECT_EQ(Parsed({"--", "-h"}).keyword, "-h");
  EXPECT_EQ(Parsed({"--pages", "9", "--version"}).command, CliCommand::kVersion);
  EXPECT_EQ(Parsed({"--version", "--help"}).command, CliCommand::kHelp);
}

TEST(ParseCliArgs, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string message;  // a part of the message
  };
  const std::vector<Case> cases = {
      {{}, "缺少关键词"},
      {{""}, "关键词为空"},
      {{"--source", "1", ""}, "关键词为空"},
      {{"a", ""}, "关键词中有空的词"},
      {{"--source", "5", "x"}, "--source只能是0到4"},
      {{"--source", "-1", "x"}, "--source只能是0到4"},
      {{"--source", "01", "x"}, "--source只能是0到4"},
      {{"--source=百度", "x"}, "--source只能是0到4"},
      {{"--source"}, "--source需要一个值"},
      {{"--source=", "x"}, "--source只能是0到4"},
      {{"--print-sources", "x"}, "--print-sources不接受关键词"},
      {{"--print-sources", "--json"}, "--print-sources不接受关键词"},
      {{"--check-sources", "a", "b"}, "--check-sources最多接受一个文件"},
      {{"--sources", "s", "--check-sources", "a"}, "--check-sources最多接受一个文件"},
      {{"--sources"}, "--sources需要一个值"},
      {{"--pages", "4", "x"}, "--pages只能是1、2、3或5"},
      {{"--pages", "0", "x"}, "--pages只能是1、2、3或5"},
      {{"--pages=", "x"}, "--pages只能是1、2、3或5"},
      {{"--pages", "2", "--pages", "3", "x"}, "--pages重复给出"},
      {{"--json=1", "x"}, "--json不接受值"},
      {{"--colour", "x"}, "未知的选项\"--colour\""},
      {{"-s", "x"}, "未知的选项\"-s\""},
      {{"--color", "x"}, "--color只能是never、always或auto，而不是\"x\""},
      {{"--color=yes", "x"}, "--color只能是never、always或auto"},
      {{"--proxy", "", "x"}, "--proxy需要代理地址"},
      {{"--proxy", "http://a b", "x"}, "--proxy需要代理地址"},
      {{"--proxy=http://p:1", "--no-proxy", "x"}, "--proxy与--no-proxy不能同时使用"},
      {{"--no-proxy=1", "x"}, "--no-proxy不接受值"},
      {{"--suggest", "--json", "x"}, "--suggest只接受关键词"},
      {{"--suggest", "--color=never", "x"}, "--suggest只接受关键词"},
      {{"--suggest"}, "缺少关键词"},
      {{"a\xFF"}, "关键词不是有效的UTF-8文本"},
      {{"a\tb"}, "关键词含有控制字符"},
      {{"a\x1b[2J"}, "关键词含有控制字符"},
      {{"\xF0\x9F\x98\x80"}, "代码页936（GBK）中没有的字符"},
      {{"--start-page", "0", "x"}, "--start-page须为1到1000的页码，而不是\"0\""},
      {{"--start-page", "1001", "x"}, "--start-page须为1到1000"},
      {{"--start-page", "+2", "x"}, "--start-page须为1到1000"},
      {{"--start-page", "2x", "x"}, "--start-page须为1到1000"},
      {{"--time", "hour", "x"}, "--time只能是day、week、month或year，而不是\"hour\""},
      {{"--time", "", "x"}, "--time只能是"},
      {{"--open", "0", "x"}, "--open须为从1开始的结果序号"},
      {{"--open", "-1", "x"}, "--open须为从1开始的结果序号"},
      {{"--json", "--csv", "x"}, "--json与--csv不能同时使用"},
      {{"-i", "--csv", "x"}, "-i（--interactive）只用于表格"},
      {{"-i", "--interactive", "x"}, "--interactive重复给出"},
      {{"--suggest", "--csv", "x"}, "--suggest只接受关键词"},
  };
  for (const Case& c : cases) {
    const auto parsed = Parse(c.args);
    const auto* error = std::get_if<UsageError>(&parsed);
    ASSERT_NE(error, nullptr) << c.message;
    EXPECT_NE(error->message.find(c.message), std::string::npos) << error->message;
    EXPECT_EQ(error->message.find('\n'), std::string::npos) << error->message;
  }
}

TEST(ParseCliArgs, QueryOptions) {
  const CliOptions o = Parsed({"--start-page", "3", "--time=week", "--csv", "--open", "2", "x"});
  EXPECT_EQ(o.startPage, 3);
  EXPECT_EQ(o.time, TimeSpan::kWeek);
  EXPECT_TRUE(o.csv);
  EXPECT_EQ(o.open, 2);
  EXPECT_FALSE(o.interactive || o.allSources);
  EXPECT_TRUE(Parsed({"-i", "x"}).interactive);
  EXPECT_TRUE(Parsed({"--interactive", "x"}).interactive);
  EXPECT_TRUE(Parsed({"--source", "all", "x"}).allSources);
  EXPECT_EQ(Parsed({"x"}).startPage, 1);
  EXPECT_EQ(Parsed({"--start-page=1000", "x"}).startPage, 1000);
}

TEST(ParseCliArgs, EchoedInputStaysOnOneLine) {
  const auto parsed = ParseCliArgs(std::vector<std::string>{"--pages", "2\n\x1b[31m", "x"});
  const auto& error = std::get<UsageError>(parsed);
  EXPECT_EQ(error.message.find_first_of("\n\x1b"), std::string::npos) << error.message;
}

// A proxy address may carry a password: a message never repeats it.
TEST(ParseCliArgs, BadProxyIsNotEchoed) {
  const auto parsed =
      ParseCliArgs(std::vector<std::string>{"--proxy", "http://user:s3cret @proxy:1", "x"});
  const auto& error = std::get<UsageError>(parsed);
  EXPECT_EQ(error.message.find("s3cret"), std::string::npos) << error.message;
}

}  // namespace
}  // namespace quenlit
