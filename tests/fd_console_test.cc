// The console over file descriptors on its own: writes cut short by the
// kernel, a pipe whose reader has gone, and waits on a non-blocking input.
// What could spin or die of a signal runs in a child process, held to a time.

#include "fd_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "game.h"

namespace {

using std::string;

// How a child process ended: its exit status, -1 if killed, -2 if it was
// still running after its time; how often it gave up the processor to wait,
// each a wake-up; and the processor time it took.
struct child_end {
  int status = -2;
  long wakeups = 0;
  std::chrono::milliseconds processor_time{0};
};

// Runs body in a child process, its result the exit status, and waits for
// the child to end, for at most seconds; a child still running then is
// killed. A pipe held only by the child tells the parent when it ends.
template <typename Body>
child_end run_child(Body body, int seconds = 10) {
  int ended[2];
  EXPECT_EQ(pipe(ended), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(ended[0]);
    _exit(body());
  }
  close(ended[1]);
  pollfd gone = {ended[0], POLLIN, 0};
  bool in_time = poll(&gone, 1, seconds * 1000) == 1;
  close(ended[0]);
  if (!in_time) kill(pid, SIGKILL);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  child_end end;
  if (in_time) end.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  end.wakeups = usage.ru_nvcsw;
  using std::chrono::microseconds;
  end.processor_time = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
      microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec));
  return end;
}

void set_non_blocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// How many bytes a pipe holds: as Linux tells, or else as many as a new
// pipe takes a byte at a time before it is full.
int pipe_holds([[maybe_unused]] int fd) {
#ifdef F_GETPIPE_SZ
  return fcntl(fd, F_GETPIPE_SZ);
#else
  int ends[2];
  if (pipe(ends) != 0) return -1;
  set_non_blocking(ends[1]);
  int held = 0;
  while (write(ends[1], "x", 1) == 1) ++held;
  close(ends[0]);
  close(ends[1]);
  return held;
#endif
}

}  // namespace

#ifdef ABGAME_TESTS_WRAP_POLL
// Where the linker wraps poll (tests/CMakeLists.txt), every call of it in the
// tests and in the console they link comes here, and gets POLLNVAL for the
// one descriptor set, -1 for none.
static int poll_refuses = -1;
extern "C" int __real_poll(pollfd* fds, nfds_t count, int timeout);
extern "C" int __wrap_poll(pollfd* fds, nfds_t count, int timeout) {
  if (count == 1 && fds[0].fd == poll_refuses) {
    fds[0].revents = POLLNVAL;
    return 1;
  }
  return __real_poll(fds, count, timeout);
}
#endif

namespace {

// A write larger than the pipe holds, to a reader that takes nothing until
// the pipe is full: the kernel cuts the write, first after all the pipe
// holds, then, the pipe full, the rest comes in the last byte alone.
TEST(FdOutput, WritesAllOfAWriteLargerThanThePipe) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const int holds = pipe_holds(ends[1]);
  ASSERT_GT(holds, 0);
  string bytes(static_cast<std::size_t>(holds) + 1, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>(i * 7 % 251);
  set_non_blocking(ends[1]);
  string got;
  child_end end;
  std::thread reader([&] {
    // Nothing is read until the first write has filled the pipe.
    for (int waited = 0; waited < 10000; ++waited) {
      int held = 0;
      ioctl(ends[0], FIONREAD, &held);
      if (held >= holds) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    char buffer[4096];
    pollfd ready = {ends[0], POLLIN, 0};
    while (got.size() <= bytes.size() && poll(&ready, 1, 10000) == 1) {
      ssize_t size = read(ends[0], buffer, sizeof buffer);
      if (size <= 0) break;
      got.append(buffer, static_cast<std::size_t>(size));
    }
    close(ends[0]);
  });
  end = run_child([&] {
    close(ends[0]);
    fd_output output(ends[1]);
    output.write(bytes.data(), bytes.size());
    return output.reader_gone ? 1 : 0;
  });
  close(ends[1]);
  reader.join();
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(got.size(), bytes.size());
  EXPECT_TRUE(got == bytes);
}

TEST(FdOutput, OnlyAPipeWhoseReaderHasGoneCountsAsGone) {
  const struct {
    const char* what;
    bool gone;
  } cases[] = {
      {"a pipe whose reader has gone", true},
      {"a full device", false},
      {"a closed descriptor", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    int fd = ends[1];
    if (!c.gone) {
      close(ends[1]);
      fd = string(c.what) == "a full device" ? open("/dev/full", O_WRONLY) : -1;
    }
    // The signal a broken pipe raises ends a process by default.
    child_end end = run_child([&] {
      std::signal(SIGPIPE, SIG_DFL);
      fd_output output(fd);
      output.write("x", 1);
      return output.reader_gone ? 10 : 20;
    });
    if (fd >= 0) close(fd);
    EXPECT_EQ(end.status, c.gone ? 10 : 20);
  }
}

// Passes what it writes to the pipe, whose reading end it closes after the
// first write: a reader that takes the question and goes.
struct reader_leaves_after_first_write : console_output {
  reader_leaves_after_first_write(int writer, int reader)
      : out(writer), reader(reader) {}
  void write(const char* bytes, std::size_t size) override {
    out.write(bytes, size);
    if (reader >= 0) close(reader);
    reader = -1;
    reader_gone = out.reader_gone;
  }
  fd_output out;
  int reader;
};

TEST(FdConsole, AReaderGoneEndsTheGameAndAFileKeepsItsRest) {
  char path[] = "abgame_input_XXXXXX";
  int file = mkstemp(path);
  ASSERT_GE(file, 0);
  unlink(path);
  const string typed = "n 123 0a0b 456 0a0b\n";
  ASSERT_EQ(write(file, typed.data(), typed.size()),
            static_cast<ssize_t>(typed.size()));
  lseek(file, 0, SEEK_SET);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  fd_input input(file);
  reader_leaves_after_first_write output(ends[1], ends[0]);
  game_outcome outcome = {-1, -1, -1, -1, -1, -1};
  play_game_on(input, output, 5, outcome);
  close(ends[1]);
  EXPECT_TRUE(output.reader_gone);
  // The reply was read before the reader went; nothing after it.
  EXPECT_EQ(lseek(file, 0, SEEK_CUR), 1);
  close(file);
  EXPECT_EQ(outcome.player_gave_up, 1);
  EXPECT_EQ(outcome.player_guesses, 0);
  EXPECT_EQ(outcome.computer_guesses, 10);
}

// A poll that cannot be made, as with no descriptor allowed, ends the input
// rather than be tried again and again.
TEST(FdInput, EndsWhenItCanNoLongerWaitOnANonBlockingInput) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  set_non_blocking(ends[0]);
  child_end end = run_child(
      [&] {
        close(ends[1]);
        int out = open("/dev/null", O_WRONLY);
        fd_input input(ends[0]);
        fd_output output(out);
        rlimit none = {0, 0};
        if (setrlimit(RLIMIT_NOFILE, &none) != 0) return 2;
        game_outcome outcome;
        play_game_on(input, output, 5, outcome);
        return outcome.player_gave_up == 1 ? 0 : 1;
      },
      5);
  close(ends[0]);
  close(ends[1]);
  EXPECT_EQ(end.status, 0);
}

// Writes text to fd after a pause, then closes fd where asked. The pause is
// what the tests that call it test: the game waits through it.
std::thread type_after_a_pause(int fd, const char* text, bool then_close) {
  return std::thread([=] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ssize_t size = static_cast<ssize_t>(std::strlen(text));
    EXPECT_EQ(write(fd, text, static_cast<std::size_t>(size)), size);
    if (then_close) close(fd);
  });
}

// Waiting on an empty non-blocking input sleeps until a byte comes; a wait
// that wakes up now and then to look again shows in the child's count of
// wake-ups, though it costs next to no processor time, and one that does not
// wait at all shows in its processor time. Where the test can stand in for
// poll, poll also answers POLLNVAL for the input, as Darwin's does for a
// terminal.
TEST(FdInput, WaitsOnANonBlockingInputWithoutWakingUp) {
  const struct {
    const char* what;
    bool poll_refuses;
  } cases[] = {
      {"poll waits on it", false},
#ifdef ABGAME_TESTS_WRAP_POLL
      {"poll answers POLLNVAL for it", true},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    set_non_blocking(ends[0]);
    std::thread typist = type_after_a_pause(ends[1], "x", false);
    child_end end = run_child([&] {
      close(ends[1]);
#ifdef ABGAME_TESTS_WRAP_POLL
      if (c.poll_refuses) poll_refuses = ends[0];
#endif
      fd_input input(ends[0]);
      char got = '\0';
      return input.read(&got, 1) == 1 && got == 'x' ? 0 : 1;
    });
    typist.join();
    close(ends[0]);
    close(ends[1]);
    EXPECT_EQ(end.status, 0);
    EXPECT_LT(end.wakeups, 20);
    EXPECT_LT(end.processor_time, std::chrono::milliseconds(100));
  }
}

// A non-blocking input that ends after the game has waited on it once: the
// game takes the reply it waited for, then finds the end and plays out at
// once rather than wait on an input that is gone.
TEST(FdInput, EndsAtOnceWhenANonBlockingInputEndsAfterAWait) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  set_non_blocking(ends[0]);
  std::thread typist = type_after_a_pause(ends[1], "n\n", true);
  child_end end = run_child(
      [&] {
        close(ends[1]);
        int out = open("/dev/null", O_WRONLY);
        fd_input input(ends[0]);
        fd_output output(out);
        game_outcome outcome;
        play_game_on(input, output, 5, outcome);
        return outcome.player_gave_up == 1 && outcome.computer_guesses == 10
                   ? 0
                   : 1;
      },
      5);
  typist.join();
  close(ends[0]);
  EXPECT_EQ(end.status, 0);
}

}  // namespace
