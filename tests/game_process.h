// Runs the built game as a process of its own, as a script or a player
// would: started on the descriptors given, its output read as it comes. The
// build names the programs: ABGAME_PATH, PEAK_MEMORY_PATH, and, where they
// are built for another processor, the emulator that runs them: EMULATOR,
// its command and arguments as C strings.

#ifndef ABGAME_GAME_PROCESS_H
#define ABGAME_GAME_PROCESS_H

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "big5.h"

// glibc 2.36 declared pidfd_open without C linkage, as Debian 12's cross
// toolchains still have it: the header is read as C's.
extern "C" {
#include <sys/pidfd.h>
}

// A limit set on a program before it starts, as by the shell's ulimit.
struct limit {
  int resource = -1;
  rlim_t value = 0;
};

// How long a test waits for a game to end once its input is given.
constexpr int game_deadline_seconds = 10;

// The command that runs a program of the build: under emulation, the
// emulator's with the program as its argument.
inline std::vector<const char*> emulated(std::vector<const char*> program) {
#ifdef EMULATOR
  program.insert(program.begin(), {EMULATOR});
#endif
  return program;
}

// Starts program (then its arguments) with standard input and output on in
// and out, each closed if -1. A report descriptor, if given, stays open as 3.
// The program dies with the test, so that none is left behind waiting.
inline pid_t spawn(std::vector<const char*> program, int in, int out,
                   int report = -1, limit bound = {}) {
  program = emulated(program);
  program.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (bound.resource >= 0) {
      rlimit both = {bound.value, bound.value};
      if (setrlimit(bound.resource, &both) != 0) _exit(126);
    }
    // Each moves out of the way first, so that none is closed before it is
    // in place; standard error stays the test's.
    const int places[] = {0, 1, 3};
    int from[] = {in, out, report};
    for (int& fd : from)
      if (fd >= 0) fd = fcntl(fd, F_DUPFD, 10);
    for (int i = 0; i < 3; ++i) {
      close(places[i]);
      if (from[i] >= 0) dup2(from[i], places[i]);
    }
    for (int fd = 4; fd < 256; ++fd) close(fd);
    execvp(program[0], const_cast<char* const*>(program.data()));
    _exit(127);
  }
  return pid;
}

// The exit status of a child, -1 if it was killed; with cpu_seconds, the
// processor time it took. A child still running after the deadline fails
// the test and is killed; on a system without pidfd_open the wait has only
// CTest's bound.
inline int exit_status(pid_t pid, double* cpu_seconds = nullptr) {
  int ended = pidfd_open(pid, 0);
  pollfd gone = {ended, POLLIN, 0};
  if (ended >= 0 && poll(&gone, 1, game_deadline_seconds * 1000) != 1) {
    ADD_FAILURE() << "the game was still running after "
                  << game_deadline_seconds << " s, and was killed";
    kill(pid, SIGKILL);
  }
  if (ended >= 0) close(ended);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (cpu_seconds)
    *cpu_seconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                   (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads what fd gives onto shown until it ends, or, given until, until shown
// ends with it; false if nothing comes for seconds first, or the end comes
// before until. A terminal's master side reports the end as an error.
inline bool read_from(int fd, std::string& shown, int seconds,
                      const std::string& until = "") {
  for (;;) {
    if (!until.empty() && shown.size() >= until.size() &&
        shown.compare(shown.size() - until.size(), until.size(), until) == 0)
      return true;
    pollfd ready = {fd, POLLIN, 0};
    if (poll(&ready, 1, seconds * 1000) != 1) return false;
    char buffer[4096];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return until.empty();
    shown.append(buffer, got);
  }
}

// Writes bytes whole, as a pipe with room takes them.
inline void write_all(int fd, const std::string& bytes) {
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()),
            static_cast<ssize_t>(bytes.size()));
}

// The game as a player starts it, through pipes, its peak memory measured.
struct game_process {
  pid_t pid = -1;
  int to_game = -1;
  int from_game = -1;
  int peak_report = -1;
  std::string shown;  // everything the game has written so far, in Big5
  long peak_kib = 0;  // the most memory the game held, once it has ended
};

inline game_process start_game(bool input_closed = false) {
  std::signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], report[2];
  EXPECT_EQ(pipe(in), 0);
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(report), 0);
  game_process game;
  std::vector<const char*> measured = emulated({ABGAME_PATH});
  measured.insert(measured.begin(), PEAK_MEMORY_PATH);
  game.pid = spawn(measured, input_closed ? -1 : in[0], out[1], report[1]);
  close(in[0]);
  close(out[1]);
  close(report[1]);
  game.to_game = in[1];
  game.from_game = out[0];
  game.peak_report = report[0];
  return game;
}

// Reads what the game writes until it ends with text; false if the game
// stops writing for some seconds first, as it would with a prompt unflushed.
inline bool wait_for(game_process& game, const std::string& text,
                     int seconds = 5) {
  return read_from(game.from_game, game.shown, seconds, big5(text));
}

inline void type(game_process& game, const std::string& typed) {
  write_all(game.to_game, typed);
}

// Closes the game's input, reads the rest of its output and returns its
// exit status; -1 if it was killed.
inline int finish(game_process& game) {
  if (game.to_game >= 0) close(game.to_game);
  read_from(game.from_game, game.shown, game_deadline_seconds);
  close(game.from_game);
  int status = exit_status(game.pid);
  char peak[32] = {};
  if (read(game.peak_report, peak, sizeof peak - 1) > 0)
    game.peak_kib = std::atol(peak);
  close(game.peak_report);
  return status;
}

#endif  // ABGAME_GAME_PROCESS_H
