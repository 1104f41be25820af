// The built quenlit-cli itself: help, version and usage errors, with real
// argument passing, streams and exit status.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "app/usage_error_cases.h"

extern char** environ;

namespace quenlit {
namespace {

struct Finished {
  int status = -1;
  std::string out, err;
};

enum class Stdout { kPipe, kFull, kClosed };

// Runs quenlit-cli with `args`, its stderr on a pipe, its stdout on a pipe,
// on /dev/full or closed.
Finished RunExecutable(const std::vector<std::string>& args, Stdout stdoutTo = Stdout::kPipe) {
  std::vector<std::string> argv_text = {QUENLIT_CLI_PATH};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argv_text) argv.push_back(arg.data());
  argv.push_back(nullptr);

  std::array<int, 2> out{}, err{};
  if (pipe(out.data()) != 0 || pipe(err.data()) != 0) ADD_FAILURE() << "pipe";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  for (int fd : {out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  if (stdoutTo == Stdout::kFull) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
  } else if (stdoutTo == Stdout::kClosed) {
    posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
  }
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  Finished finished;
  EXPECT_EQ(spawned, 0) << QUENLIT_CLI_PATH;

  // Both pipes at once, so a full one never blocks the child.
  std::array<pollfd, 2> fds = {{{out[0], POLLIN, 0}, {err[0], POLLIN, 0}}};
  std::array<std::string*, 2> sinks = {&finished.out, &finished.err};
  for (int open = 2; open > 0 && spawned == 0;) {
    if (poll(fds.data(), fds.size(), 10000) <= 0) break;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        fds[i].fd = -1;
        --open;
      }
    }
  }
  close(out[0]);
  close(err[0]);
  int status = 0;
  if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    finished.status = WEXITSTATUS(status);
  }
  return finished;
}

TEST(CliExecutable, Help) {
  const Finished run = RunExecutable({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.rfind("Usage: quenlit-cli [OPTION]... KEYWORD...\n", 0), 0u) << run.out;
  EXPECT_EQ(RunExecutable({"-h"}).out, run.out);
  // Wins over everything before "--", even an error.
  EXPECT_EQ(RunExecutable({"--pages", "9", "--help"}).status, 0);
}

TEST(CliExecutable, Version) {
  const Finished run = RunExecutable({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "quenlit-cli " QUENLIT_VERSION "\n");
  EXPECT_EQ(run.err, "");
}

// Output lost on a full disk or a closed stdout is a failure of its own.
TEST(CliExecutable, UnwritableStdoutExitsWithFive) {
  const Finished full = RunExecutable({"--help"}, Stdout::kFull);
  EXPECT_EQ(full.status, 5);
  EXPECT_EQ(full.err, "quenlit-cli: the output could not be written: No space left on device\n");
  const Finished closed = RunExecutable({"--version"}, Stdout::kClosed);
  EXPECT_EQ(closed.status, 5);
  EXPECT_EQ(closed.err.rfind("quenlit-cli: the output could not be written", 0), 0u) << closed.err;
  EXPECT_EQ(closed.err.find('\n'), closed.err.size() - 1) << closed.err;
}

TEST(CliExecutable, UsageErrorsExitWithTwo) {
  for (const std::vector<std::string>& args : testing::UsageErrorCases()) {
    const Finished run = RunExecutable(args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, "");
    // One line, naming the program.
    EXPECT_EQ(run.err.rfind("quenlit-cli: ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

}  // namespace
}  // namespace quenlit
