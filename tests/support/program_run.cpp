#include "support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string_view>

extern char** environ;

namespace quenlit::test {
namespace {

std::vector<char*> NullTerminated(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& args,
                      StdoutTo stdoutTo,
                      const std::optional<std::vector<std::string>>& environment) {
  std::vector<std::string> argvText = {path};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv = NullTerminated(argvText);
  std::vector<std::string> envText = environment.value_or(std::vector<std::string>());
  std::vector<char*> envp = NullTerminated(envText);

  ProgramRun run;
  std::array<int, 2> out{}, err{};
  if (pipe(out.data()) != 0) return run;
  if (pipe(err.data()) != 0) {
    close(out[0]);
    close(out[1]);
    return run;
  }
  if (stdoutTo == StdoutTo::kReaderGone) {
    // Before the child starts: its first write meets a pipe nobody reads.
    close(out[0]);
    out[0] = -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  for (int fd : {out[0], out[1], err[0], err[1]}) {
    if (fd >= 0) posix_spawn_file_actions_addclose(&actions, fd);
  }
  if (stdoutTo == StdoutTo::kFull) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
  } else if (stdoutTo == StdoutTo::kClosed) {
    posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
  }
  pid_t pid = 0;
  run.started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(),
                            environment ? envp.data() : environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);

  // Both pipes at once, so a full one never blocks the child.
  std::array<pollfd, 2> fds = {{{out[0], POLLIN, 0}, {err[0], POLLIN, 0}}};
  std::array<std::string*, 2> sinks = {&run.out, &run.err};
  for (int open = out[0] >= 0 ? 2 : 1; open > 0 && run.started;) {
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
  if (out[0] >= 0) close(out[0]);
  close(err[0]);
  int status = 0;
  if (run.started && waitpid(pid, &status, 0) == pid) {
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  }
  return run;
}

std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names) {
  std::vector<std::string> kept;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    const std::string_view name = text.substr(0, text.find('='));
    if (std::ranges::find(names, name) == names.end()) kept.emplace_back(text);
  }
  return kept;
}

}  // namespace quenlit::test
