// Runs a program and reports its peak resident memory: forks, executes
// PROGRAM with ARGS, waits, then writes "peak-rss <bytes>" as the last line of
// the shared stdout and exits with the program's status (1 when it did not
// exit normally).
//
// Usage: peak_rss_run PROGRAM [ARGS...]
//
// A benchmark cannot read this figure from its own wait: Linux carries the
// high-water mark of the address space a child replaces at exec into the
// child's figure, and a child started by the benchmark replaces a copy of the
// benchmark's, pages and all. Started from this small process instead, the
// program's figure is its own.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const pid_t pid = fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) return 1;
  }
  std::printf("peak-rss %ld\n", usage.ru_maxrss * 1024L);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
