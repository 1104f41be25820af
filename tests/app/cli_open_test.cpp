// Opening and copying a listed row's address from the command line: --open,
// and the -i prompt, in-process and on a pseudo-terminal.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/result_prompt.h"
#include "cli/run_cli.h"
#include "fixture_sites.h"
#include "support/config_home.h"
#include "web/base64.h"

namespace quenlit {
namespace {

const test::ConfigHome kConfigHome;

// An environment variable set (or unset) for the object's life.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    Set(value);
  }
  ~ScopedVariable() { Set(saved_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void Set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  const char* name_;
  std::optional<std::string> saved_;
};

// A browser that writes each of its arguments on a line of Args().
class FakeBrowser {
 public:
  FakeBrowser() {
    const std::string dir = ::testing::TempDir() + "/browser_" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    path_ = dir + "/browser";
    std::filesystem::remove(path_ + ".args");
    std::ofstream(path_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                         << path_ << ".tmp\"\nmv \"" << path_ << ".tmp\" \"" << path_
                         << ".args\"\n";
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
  }
  const std::string& path() const { return path_; }
  // The arguments of its one run, once it has run (waits up to 10 s); none: empty.
  std::vector<std::string> Args() const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(path_ + ".args") && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::vector<std::string> args;
    std::ifstream in(path_ + ".args");
    for (std::string line; std::getline(in, line);) args.push_back(line);
    return args;
  }

 private:
  std::string path_;
};

struct CliRun {
  int status = -1;
  std::string out, err;
};

class CliOpenTest : public ::testing::Test {
 protected:
  CliRun Cli(std::vector<std::string> args, const std::string& input = "", bool terminal = false) {
    std::ostringstream out, err;
    std::istringstream in(input);
    TerminalInfo info;
    info.stdinIsTerminal = info.stdoutIsTerminal = terminal;
    CliRun run;
    run.status = RunCli(args, out, err, info, sites_.hosts(), in);
    run.out = out.str();
    run.err = err.str();
    return run;
  }
  std::string Address(int source, const std::string& path) const {
    return "https://" + sites_.Host(source) + path;
  }

  test::FixtureSites sites_;
  FakeBrowser browser_;
  ScopedVariable browserVariable_{"BROWSER", browser_.path()};
  ScopedVariable display_{"DISPLAY", std::nullopt};
  ScopedVariable wayland_{"WAYLAND_DISPLAY", std::nullopt};
};

TEST_F(CliOpenTest, OpensTheRowAsTheTableCountsIt) {
  const CliRun run = Cli({"--source", "1", "--pages", "1", "--open", "2", "手机"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string address = Address(1, "/question/1202.html");
  EXPECT_EQ(browser_.Args(), std::vector<std::string>{address});
  EXPECT_NE(run.err.find("已用“" + browser_.path() + "”打开：" + address + "\n"), std::string::npos)
      << run.err;
}

// The web search's links are resolved first, as "查看原文" resolves them; a
// target that is no web address is never handed on.
TEST_F(CliOpenTest, OpensWhatTheLinkLeadsToAndNothingElse) {
  const CliRun resolved = Cli({"--source", "4", "--pages", "1", "--open", "1", "手机"});
  EXPECT_EQ(resolved.status, 0) << resolved.err;
  EXPECT_EQ(browser_.Args(), std::vector<std::string>{test::FixtureSites::RedirectTarget("AAA")});

  const struct {
    const char* row;
    std::string message;
  } refused[] = {
      {"3", "quenlit-cli：第3条结果没有可以打开的地址\n"},  // file:///etc/passwd
      {"9", "quenlit-cli：没有第9条结果（共列出3条）\n"},
  };
  for (const auto& c : refused) {
    const CliRun run = Cli({"--source", "4", "--pages", "1", "--open", c.row, "手机"});
    EXPECT_EQ(run.status, 1) << c.row;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST_F(CliOpenTest, BrowserThatCannotStartIsNamed) {
  const ScopedVariable missing("BROWSER", "/nonexistent/browser");
  const CliRun run = Cli({"--source", "1", "--pages", "1", "--open", "1", "手机"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("quenlit-cli：未能用“/nonexistent/browser”打开："), std::string::npos)
      << run.err;
  // One that fails is no browser that opened the page.
  const ScopedVariable failing("BROWSER", "false");
  const CliRun failed = Cli({"--source", "1", "--pages", "1", "--open", "1", "手机"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.err.find("quenlit-cli：未能用“false”打开：退出状态1"), std::string::npos)
      << failed.err;
}

TEST(PromptCommand, ReadsEachForm) {
  const struct {
    const char* line;
    PromptCommand::Kind kind;
    std::size_t row;
  } cases[] = {
      {"3", PromptCommand::kOpen, 3},
      {" 12 ", PromptCommand::kOpen, 12},
      {"c 2", PromptCommand::kCopy, 2},
      {"c\t 7\r", PromptCommand::kCopy, 7},
      {"n", PromptCommand::kNext, 0},
      {"q", PromptCommand::kQuit, 0},
      {"", PromptCommand::kEmpty, 0},
      {"  ", PromptCommand::kEmpty, 0},
      {"c", PromptCommand::kUnknown, 0},
      {"c2", PromptCommand::kUnknown, 0},
      {"c x", PromptCommand::kUnknown, 0},
      {"-1", PromptCommand::kUnknown, 0},
      {"3a", PromptCommand::kUnknown, 0},
      {"quit", PromptCommand::kUnknown, 0},
      {"99999999999999999999999", PromptCommand::kUnknown, 0},
  };
  for (const auto& c : cases) {
    const PromptCommand command = ReadPromptCommand(c.line);
    EXPECT_EQ(command.kind, c.kind) << c.line;
    EXPECT_EQ(command.row, c.row) << c.line;
  }
}

TEST_F(CliOpenTest, PromptCopiesFetchesMoreAndOpens) {
  const std::string body = sites_.Page(1, 1);
  sites_.AnswerPage(1, 2, [body](const httplib::Request&, httplib::Response& response) {
    response.set_content(body, "text/html");
  });
  const CliRun run =
      Cli({"--source", "1", "--pages", "1", "-i", "手机"}, "c 1\nbogus\nn\n5\nq\n4\n", true);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string first = Address(1, "/question/1201.html");
  // The terminal gets the address for its clipboard.
  EXPECT_NE(run.out.find("\x1b]52;c;" + Base64Encode(first) + "\a"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("已复制第1条结果的地址（经由终端）"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("quenlit-cli：无法识别“bogus”"), std::string::npos) << run.err;
  // "n" asked for page 2 and listed its rows as 4 to 6; row 5 opened; "q"
  // ended the prompt before "4".
  EXPECT_EQ(sites_.SearchTargets().size(), 2u);
  EXPECT_NE(run.out.find("\n6  "), std::string::npos) << run.out;
  EXPECT_EQ(browser_.Args(), std::vector<std::string>{Address(1, "/question/1202.html")});
  std::size_t prompts = 0;
  for (std::size_t at = run.out.find("q退出："); at != std::string::npos;
       at = run.out.find("q退出：", at + 1)) {
    ++prompts;
  }
  EXPECT_EQ(prompts, 5u);
}

// A pipe on either side: no prompt, the input left unread.
TEST_F(CliOpenTest, NoPromptWithoutATerminal) {
  const CliRun run = Cli({"--source", "1", "--pages", "1", "-i", "手机"}, "1\n", false);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("q退出："), std::string::npos);
  EXPECT_EQ(run.err.find("打开"), std::string::npos) << run.err;
}

// Reads what the pseudo-terminal shows until `wanted` has come (10 s at most).
bool ReadUntil(int master, std::string& seen, const std::string& wanted) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (seen.find(wanted) == std::string::npos) {
    if (std::chrono::steady_clock::now() > until) return false;
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

TEST_F(CliOpenTest, PromptOnAPseudoTerminal) {
  std::vector<std::string> args = {QUENLIT_CLI_AT_SITES_PATH, sites_.server().ca_file()};
  for (int source = 0; source < 5; ++source) args.push_back(sites_.Host(source));
  for (const char* arg : {"--source", "1", "--pages", "1", "--color", "never", "-i", "手机"}) {
    args.push_back(arg);
  }
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  winsize size{};
  size.ws_col = 200;
  size.ws_row = 40;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  ASSERT_GE(child, 0);
  if (child == 0) {
    execv(argv[0], argv.data());
    _exit(127);
  }
  std::string seen;
  const bool prompted = ReadUntil(master, seen, "q退出：");
  if (prompted) {
    // The terminal's own line editing: the erase character takes the "9" back.
    const std::string line = std::string("9") + '\x7f' + "3\n";
    EXPECT_EQ(write(master, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    EXPECT_TRUE(ReadUntil(master, seen, "打开：")) << seen;
    // Before the session ends: its end hangs the terminal up on the browser.
    EXPECT_EQ(browser_.Args(), std::vector<std::string>{Address(1, "/question/1203.html")});
    EXPECT_EQ(write(master, "q\n", 2), 2);
  }
  int status = 0;
  waitpid(child, &status, 0);
  close(master);
  ASSERT_TRUE(prompted) << seen;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << seen;
  EXPECT_NE(seen.find("1  手机 套怎么选？"), std::string::npos) << seen;
}

}  // namespace
}  // namespace quenlit
