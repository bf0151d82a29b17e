// Runs a program and reports the most memory it held, in KiB, on file
// descriptor 3. The kernel's figure for a child counts the pages it shares
// with its parent at the fork, so the program is started from this small
// process rather than from a test that has grown.

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  pid_t pid = fork();
  if (pid == 0) {
    // Killed with this process, as a test does with a game that never ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    close(3);
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) < 0) return 2;
  char peak[32];
  // macOS counts it in bytes, Linux and the BSDs in KiB.
#ifdef __APPLE__
  long kib = usage.ru_maxrss / 1024;
#else
  long kib = usage.ru_maxrss;
#endif
  int length = std::snprintf(peak, sizeof peak, "%ld\n", kib);
  if (write(3, peak, length) != length) return 2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
