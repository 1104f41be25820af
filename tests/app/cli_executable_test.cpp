// The built quenlit-cli itself: help, version and usage errors, with real
// argument passing, streams and exit status.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/usage_error_cases.h"
#include "support/config_home.h"
#include "support/program_run.h"

namespace quenlit {
namespace {

// No sources file of the user's takes part in any run here.
const test::ConfigHome kConfigHome;

using test::StdoutTo;

test::ProgramRun RunExecutable(const std::vector<std::string>& args,
                               StdoutTo stdoutTo = StdoutTo::kPipe) {
  const test::ProgramRun run = test::RunProgram(QUENLIT_CLI_PATH, args, stdoutTo);
  EXPECT_TRUE(run.started) << QUENLIT_CLI_PATH;
  return run;
}

TEST(CliExecutable, Help) {
  const test::ProgramRun run = RunExecutable({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.rfind("用法：quenlit-cli [选项]... 关键词...\n", 0), 0u) << run.out;
  EXPECT_EQ(RunExecutable({"-h"}).out, run.out);
  // Wins over everything before "--", even an error.
  EXPECT_EQ(RunExecutable({"--pages", "9", "--help"}).status, 0);
}

TEST(CliExecutable, Version) {
  const test::ProgramRun run = RunExecutable({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "quenlit-cli " QUENLIT_VERSION "\n");
  EXPECT_EQ(run.err, "");
}

// Output lost on a full disk or a closed stdout is a failure of its own.
TEST(CliExecutable, UnwritableStdoutExitsWithFive) {
  const test::ProgramRun full = RunExecutable({"--help"}, StdoutTo::kFull);
  EXPECT_EQ(full.status, 5);
  EXPECT_EQ(full.err, "quenlit-cli：无法写出结果：No space left on device\n");
  const test::ProgramRun closed = RunExecutable({"--version"}, StdoutTo::kClosed);
  EXPECT_EQ(closed.status, 5);
  EXPECT_EQ(closed.err.rfind("quenlit-cli：无法写出结果", 0), 0u) << closed.err;
  EXPECT_EQ(closed.err.find('\n'), closed.err.size() - 1) << closed.err;
}

// A reader that stopped reading (`| head -1`) is no error worth a line, and
// no signal either: status 5, stderr silent.
TEST(CliExecutable, AReaderThatClosedThePipeGivesFiveQuietly) {
  const test::ProgramRun run = RunExecutable({"--help"}, StdoutTo::kReaderGone);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 5);
  EXPECT_EQ(run.err, "");

  // Output far beyond one buffer: the write that fails comes long before the end.
  const std::string file = ::testing::TempDir() + "/many_sources.toml";
  {
    std::ofstream sources(file);
    for (int i = 0; i < 400; ++i) {
      sources
          << "[[source]]\nname = 'source " << i
          << "'\nsearch = 'https://example.com/search?word='\nquestion = '<a>(.*?)</a>'\n"
             "answer = '<p>(.*?)</p>'\naddress = 'q(.*?)f'\nprefix = 'https://example.com/q'\n\n";
    }
  }
  const test::ProgramRun many =
      RunExecutable({"--sources", file, "--print-sources"}, StdoutTo::kReaderGone);
  EXPECT_EQ(many.signal, 0);
  EXPECT_EQ(many.status, 5);
  EXPECT_EQ(many.err, "");
}

TEST(CliExecutable, UsageErrorsExitWithTwo) {
  for (const std::vector<std::string>& args : testing::UsageErrorCases()) {
    const test::ProgramRun run = RunExecutable(args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, "");
    // One line, naming the program.
    EXPECT_EQ(run.err.rfind("quenlit-cli：", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

}  // namespace
}  // namespace quenlit
