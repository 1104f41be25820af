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
#include "cli/query_options.h"
#include "cli/search_command.h"
#include "cli/sources_command.h"
#include "cli/suggest_command.h"
#include "query/query_outcome.h"
#include "web/web_settings.h"

namespace quenlit {
namespace {

constexpr int kWriteFailedStatus = 5;

int Usage(const UsageError& error, std::ostream& err) {
  err << "quenlit-cli：" << error.message << "（参见quenlit-cli --help）\n" << std::flush;
  return kExitUsage;
}

constexpr std::string_view kHelp =
    R"(用法：quenlit-cli [选项]... 关键词...
      quenlit-cli [--proxy 地址 | --no-proxy] --suggest 关键词...
      quenlit-cli -h | --help | --version
      quenlit-cli [--sources 文件] --print-sources
      quenlit-cli --check-sources [文件]

在一个来源中查询关键词并列出结果：序号、标题、简介和地址，每条结果一行（在终端中
网站强调的词显示为红色）。多个词以空格连接成一个关键词。地址从不截断：终端较窄时
其他列让出宽度，或每条结果占用几行。

  --source N     来源的编号或名称（默认为0）：
                 0 百度经验  1 百度知道  2 百度百科  3 百度文库  4 百度一下，
                 其后为来源文件添加的来源；all：同时查询全部来源，结果按来源
                 顺序排列并注明来源
  --pages N      获取几页结果：1、2、3或5（默认为2）
  --start-page N 从第N页开始获取（1到1000，默认为1）
  --time 范围    只要一天内、一周内、一月内或一年内的结果：day、week、month
                 或year（仅限来源文件中有time_range键的来源，如4）
  --json         每条结果输出一个JSON对象，而不是表格
  --csv          输出CSV（RFC 4180）：一行标题，其后每条结果一行，字段同--json
  --open N       列出结果后，在浏览器中打开第N条结果（$BROWSER，未设置时为
                 xdg-open），地址与“查看原文”打开的相同
  -i, --interactive
                 列出表格后提示输入（仅当标准输入和输出都是终端）：序号打开
                 该条结果，n取下一组页面，c 序号复制地址，q退出
  --resolve      给出“查看原文”打开的地址（跳转链接来源如4的跳转目标）；
                 --json时为"open"
  --verbose      即使不在终端中，也在标准错误输出进度
  --color 何时   强调词的颜色：never、always或auto（默认：TERM不是"dumb"的
                 终端中显示，NO_COLOR已设置且不为空时除外）
  --proxy 地址   经此代理获取（http://、https://或socks5://...）
  --no-proxy     直接获取，不理会http_proxy等设置
  --suggest      列出关键词的搜索建议
  --sources 文件     从该文件读取来源（查询时也适用），而不是
                     $XDG_CONFIG_HOME/quenlit/sources.toml，默认为
                     ~/.config/quenlit/sources.toml
  --print-sources    把正在使用的来源作为来源文件写到标准输出
  --check-sources    读取该文件（或正在使用的来源文件），编译每个正则表达式
  -h, --help     显示本帮助
  --version      显示版本

以"-"开头的关键词前请加--。进度、最终状态和列出的结果条数写到标准错误。

JSON字段："row"；--source all时还有"source"（来源名称）；"title"和"abstract"（列表中的文字，强调词加[ ]和『 』）；
"question"和"answer"（详情框的文字："#6"开始网站的强调，"#0"结束，"##"表示
网站文字中的一个"#"）；"address"；使用--resolve时还有"open"；结果没有的字段为
null；最后是"text"对象："title"、"abstract"、"question"、"answer"为不带任何
标记的网站原文，"emphasis"为强调词的列表。

退出状态（查询失败时，标准错误的最后一行说明原因）：
  0  查询以“状态：完成”结束（或会显示建议列表）；--source all时：任一来源
     列出了结果
  1  取到了页面，但没有找到结果（或会隐藏建议列表）；或--open的结果无法打开
  2  用法错误，或来源文件有问题（每个问题连同位置写到标准错误）
  3  没有取到任何页面（无法连接、超时、错误状态）
  4  网站返回验证页面而不是结果
  5  无法写出结果（磁盘已满、标准输出已关闭，或读取方已关闭管道）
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
  err << "quenlit-cli：无法写出结果";
  if (reason != 0) err << "：" << std::strerror(reason);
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
           const TerminalInfo& terminal, const SiteHosts& hosts, std::istream& in) {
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
  const std::vector<SourceRow> sources = QueriedSources(options, *table);
  if (const auto error = CheckTimeRange(options, sources)) return Usage(*error, err);
  return CheckedStatus(RunSearch(options, sources, out, err, terminal, hosts, in), out, err);
}

}  // namespace quenlit
