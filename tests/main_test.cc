// Runs the built game as its own process, through pipes, as a script would.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "test_console.h"

namespace {

using std::string;

struct game_process {
  pid_t pid = -1;
  int to_game = -1;
  int from_game = -1;
  int peak_report = -1;
  string shown;       // everything the game has written so far, in Big5
  long peak_kib = 0;  // the most memory the game held, once it has ended
};

game_process start_game(bool input_closed = false) {
  std::signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], report[2];
  EXPECT_EQ(pipe(in), 0);
  EXPECT_EQ(pipe(out), 0);
  EXPECT_EQ(pipe(report), 0);
  game_process game;
  game.pid = fork();
  if (game.pid == 0) {
    dup2(in[0], 0);
    if (input_closed) close(0);
    dup2(out[1], 1);
    dup2(report[1], 3);
    // 0, 1 and 2 are taken, so a pipe is 3 or above; 3 is now the report.
    for (int fd : {in[0], in[1], out[0], out[1], report[0], report[1]})
      if (fd > 3) close(fd);
    execl(PEAK_MEMORY_PATH, PEAK_MEMORY_PATH, ABGAME_PATH,
          static_cast<char*>(nullptr));
    _exit(127);
  }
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
bool wait_for(game_process& game, const string& text, int seconds = 5) {
  const string expected = big5(text);
  while (game.shown.size() < expected.size() ||
         game.shown.compare(game.shown.size() - expected.size(),
                            expected.size(), expected) != 0) {
    pollfd ready = {game.from_game, POLLIN, 0};
    if (poll(&ready, 1, seconds * 1000) != 1) return false;
    char buffer[4096];
    ssize_t got = read(game.from_game, buffer, sizeof buffer);
    if (got <= 0) return false;
    game.shown.append(buffer, got);
  }
  return true;
}

void type(game_process& game, const string& typed) {
  ASSERT_EQ(write(game.to_game, typed.data(), typed.size()),
            static_cast<ssize_t>(typed.size()));
}

// Closes the game's input, reads the rest of its output and returns its
// exit status; -1 if it was killed.
int finish(game_process& game) {
  if (game.to_game >= 0) close(game.to_game);
  char buffer[4096];
  for (ssize_t got; (got = read(game.from_game, buffer, sizeof buffer)) > 0;)
    game.shown.append(buffer, got);
  close(game.from_game);
  char peak[32] = {};
  if (read(game.peak_report, peak, sizeof peak - 1) > 0)
    game.peak_kib = std::atol(peak);
  close(game.peak_report);
  int status = 0;
  waitpid(game.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Executable, AnswersEachPromptAsItAppearsComputerFirst) {
  game_process game = start_game();
  ASSERT_TRUE(wait_for(game, question));
  // The reply is one byte: the game must not wait for the one after it.
  type(game, "y");
  ASSERT_TRUE(wait_for(game, "次序= 1\n  猜答案為 136，請輸入此答案的結果："));
  type(game, "0a3b\n");
  ASSERT_TRUE(wait_for(game, prompt));
  type(game, "0\n");
  ASSERT_TRUE(wait_for(game, "次序= 3\n  猜答案為 361，請輸入此答案的結果："));
  type(game, "3a0b\n");
  EXPECT_EQ(finish(game), 0);
  // Giving up shows the number with no line break before the next turn.
  const string tail = "次序= 3\n  猜答案為 361，請輸入此答案的結果：";
  string shown = utf8(game.shown);
  ASSERT_GE(shown.size(), tail.size() + 11);
  EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail);
  EXPECT_EQ(shown.substr(shown.size() - tail.size() - 11, 8), "答案= ");
}

TEST(Executable, PlaysToTheEndPlayerFirst) {
  game_process game = start_game();
  ASSERT_TRUE(wait_for(game, question));
  type(game, "n\n");
  for (int turn = 1; turn <= 10; ++turn) {
    ASSERT_TRUE(wait_for(game, prompt)) << turn;
    type(game, "-1\n");
    ASSERT_TRUE(wait_for(game, "，請輸入此答案的結果：")) << turn;
    EXPECT_NE(
        game.shown.rfind(big5("次序= " + std::to_string(2 * turn) + "\n")),
        string::npos);
    type(game, "0a0b\n");
  }
  EXPECT_EQ(finish(game), 0);
  string shown = utf8(game.shown);
  ASSERT_GE(shown.size(), 12u);
  EXPECT_EQ(shown.substr(shown.size() - 12, 8), "答案= ") << shown;
  EXPECT_EQ(shown.back(), '\n');
}

TEST(Executable, ClosedOrEmptyInputEndsTheGameNormally) {
  for (bool input_closed : {true, false}) {
    game_process game = start_game(input_closed);
    EXPECT_EQ(finish(game), 0) << input_closed;
    string shown = utf8(game.shown);
    // The player gives up at once; the computer makes all ten of its guesses.
    EXPECT_EQ(shown.rfind(prompt), shown.find(prompt)) << input_closed;
    EXPECT_NE(shown.find("次序= 20\n"), string::npos) << input_closed;
    EXPECT_LT(shown.size(), 2000u) << input_closed;
  }
}

// Part of what a game is given: text, count times over.
struct piece {
  string text;
  int count;
};

// Feeds the whole input and closes it while the game runs, then lets it end.
int run_with_input(game_process& game, const std::vector<piece>& input) {
  int to_game = game.to_game;
  game.to_game = -1;
  std::thread feeder([to_game, &input] {
    for (const piece& p : input) {
      // Writes in chunks of up to 64 KiB of repeats, so a long input costs
      // the test no memory that would blur the game's own.
      int per_chunk = std::max<int>(1, 65536 / p.text.size());
      string chunk;
      for (int i = 0; i < per_chunk; ++i) chunk += p.text;
      for (int left = p.count; left > 0; left -= per_chunk) {
        std::size_t size = std::min(left, per_chunk) * p.text.size();
        if (write(to_game, chunk.data(), size) < 0) break;
      }
    }
    close(to_game);
  });
  int status = finish(game);
  feeder.join();
  return status;
}

TEST(Executable, MemoryStaysFlatWhateverTheLengthOfAnEntry) {
  const int size = 64 << 20;
  game_process short_game = start_game();
  ASSERT_EQ(run_with_input(short_game, {{"n0 3a0b", 1}}), 0);
  const struct {
    const char* what;
    std::vector<piece> input;
    string ending;
  } cases[] = {
      {"a score token",
       {{"y0a3b", 1}, {"x", size}, {"\n0\n3a0b\n", 1}},
       "次序= 3\n  猜答案為 361，請輸入此答案的結果："},
      {"the digits of a guess",
       {{"n", 1}, {"9", size}, {"\n3a0b\n0\n", 1}},
       "答案="},
      {"whitespace before a read",
       {{"n", 1}, {" ", size}, {"0\n3a0b\n", 1}},
       "次序= 2\n  猜答案為 136，請輸入此答案的結果："},
      {"letters at a guess prompt",
       {{"n", 1}, {"x", size}, {"\n0\n3a0b\n", 1}},
       "次序= 4\n  猜答案為 289，請輸入此答案的結果："},
  };
  for (const auto& c : cases) {
    game_process game = start_game();
    EXPECT_EQ(run_with_input(game, c.input), 0) << c.what;
    EXPECT_LE(game.peak_kib, short_game.peak_kib + 2048) << c.what;
    string shown = utf8(game.shown);
    EXPECT_NE(shown.find(c.ending, shown.size() - c.ending.size() - 12),
              string::npos)
        << c.what << ": " << shown;
  }
}

// Reads what fd gives until it ends; false if it gives nothing for seconds.
bool read_to_end(int fd, string& shown, int seconds) {
  for (;;) {
    pollfd ready = {fd, POLLIN, 0};
    if (poll(&ready, 1, seconds * 1000) != 1) return false;
    char buffer[4096];
    ssize_t got = read(fd, buffer, sizeof buffer);
    // A terminal's master side reports the end as an error.
    if (got <= 0) return true;
    shown.append(buffer, got);
  }
}

// The exit status of a child, -1 if it was killed; with cpu_seconds, the
// processor time it took.
int exit_status(pid_t pid, double* cpu_seconds = nullptr) {
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (cpu_seconds)
    *cpu_seconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                   (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts a program with standard input and output on the given descriptors;
// an output of -1 starts it with standard output closed. A limit, if given,
// is set on the program before it starts.
pid_t spawn(const char* path, const char* arg, int in, int out, int limit = -1,
            rlim_t value = 0) {
  pid_t pid = fork();
  if (pid == 0) {
    if (limit >= 0) {
      rlimit bound = {value, value};
      if (setrlimit(limit, &bound) != 0) _exit(126);
    }
    dup2(in, 0);
    if (out < 0)
      close(1);
    else
      dup2(out, 1);
    for (int fd = 3; fd < 256; ++fd) close(fd);
    execl(path, path, arg, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

TEST(Executable, OneCtrlDAtATerminalEndsTheGame) {
  const struct {
    const char* where;
    string typed;      // a line typed first, if any
    string then_wait;  // the prompt at which Ctrl-D is pressed
    string last_order;
  } cases[] = {
      {"the opening question", "", "", "次序= 20"},
      {"a guess prompt", "n\n", prompt, "次序= 20"},
      {"a score prompt", "y\n", "，請輸入此答案的結果：", "次序= 19"},
  };
  for (const auto& c : cases) {
    int terminal;
    pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      execl(ABGAME_PATH, ABGAME_PATH, static_cast<char*>(nullptr));
      _exit(127);
    }
    game_process game;
    game.from_game = terminal;
    ASSERT_TRUE(wait_for(game, question)) << c.where;
    if (!c.typed.empty()) {
      ASSERT_EQ(write(terminal, c.typed.data(), c.typed.size()),
                static_cast<ssize_t>(c.typed.size()));
      ASSERT_TRUE(wait_for(game, c.then_wait)) << c.where;
    }
    ASSERT_EQ(write(terminal, "\x04", 1), 1);
    bool ended = read_to_end(terminal, game.shown, 5);
    if (!ended) kill(pid, SIGKILL);
    close(terminal);
    EXPECT_TRUE(ended) << c.where << ": still waiting\n" << utf8(game.shown);
    EXPECT_EQ(exit_status(pid), ended ? 0 : -1) << c.where;
    EXPECT_NE(game.shown.find(big5(c.last_order)), string::npos) << c.where;
  }
}

// A seeded game of each order, in one piece.
const string seeded_games[] = {
    "n\n123\n0a0b\n456\n1a1b\n0\n0a2b\n1a0b\n3a0b\n",
    "y\n0a0b\n147\n0a1b\n258\n2a0b\n369\n0a0b\n0\n1a1b\n0a0b\n",
};

// The seeded game's whole dialogue, typed given at once or a few bytes at a
// time to a non-blocking input.
string play_seeded(const string& typed, bool non_blocking = false) {
  // The game ends at its last score, which may leave a line break unwritten.
  std::signal(SIGPIPE, SIG_IGN);
  int in[2], out[2];
  EXPECT_EQ(pipe(in), 0);
  EXPECT_EQ(pipe(out), 0);
  if (non_blocking) fcntl(in[0], F_SETFL, fcntl(in[0], F_GETFL) | O_NONBLOCK);
  pid_t pid = spawn(SEEDED_GAME_PATH, "5", in[0], out[1]);
  close(in[0]);
  close(out[1]);
  // A non-blocking input gets its bytes a few at a time, with pauses between,
  // so that the game finds it empty again and again.
  std::size_t step = non_blocking ? 3 : typed.size();
  for (std::size_t at = 0; at < typed.size(); at += step) {
    if (non_blocking) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::size_t size = std::min(step, typed.size() - at);
    if (write(in[1], typed.data() + at, size) < 0) break;
  }
  close(in[1]);
  string shown;
  EXPECT_TRUE(read_to_end(out[0], shown, 5));
  close(out[0]);
  EXPECT_EQ(exit_status(pid), 0);
  return shown;
}

TEST(Executable, NonBlockingInputPlaysAsABlockingOne) {
  for (const string& typed : seeded_games) {
    string blocking = play_seeded(typed, false);
    // Both games run as far as giving up.
    EXPECT_NE(utf8(blocking).find("答案= "), string::npos) << typed;
    EXPECT_EQ(play_seeded(typed, true), blocking) << typed;
  }
}

TEST(Executable, EndsAtItsLastScoreThoughThePipeStaysOpen) {
  game_process game = start_game();
  string typed = "n\n0\n";
  for (int turn = 1; turn < 10; ++turn) typed += "0a0b\n";
  type(game, typed + "0a0b");
  string shown;
  EXPECT_TRUE(read_to_end(game.from_game, shown, 2)) << utf8(shown);
  EXPECT_EQ(finish(game), 0);
}

TEST(Executable, LeavesTheRestOfAFileForTheNextReader) {
  char path[] = "/tmp/abgame_input_XXXXXX";
  int file = mkstemp(path);
  ASSERT_GE(file, 0);
  unlink(path);
  string typed = "n 0";
  for (int turn = 1; turn < 10; ++turn) typed += " 0a0b";
  // The last score runs on into EXTRA, which is part of it.
  typed += " 0a0bEXTRA\nfor the next reader\n";
  ASSERT_EQ(write(file, typed.data(), typed.size()),
            static_cast<ssize_t>(typed.size()));
  lseek(file, 0, SEEK_SET);
  int out = open("/dev/null", O_WRONLY);
  EXPECT_EQ(exit_status(spawn(ABGAME_PATH, nullptr, file, out)), 0);
  close(out);
  string rest(64, '\0');
  rest.resize(std::max<ssize_t>(0, read(file, &rest[0], rest.size())));
  close(file);
  EXPECT_EQ(rest, "\nfor the next reader\n");
}

TEST(Executable, OutputThatCannotBeWrittenIsDropped) {
  for (const char* output : {"/dev/full", "closed"}) {
    int in[2];
    ASSERT_EQ(pipe(in), 0);
    const string typed = "n 123 0a0b 0 3a0b";
    ASSERT_EQ(write(in[1], typed.data(), typed.size()),
              static_cast<ssize_t>(typed.size()));
    close(in[1]);
    int out = string(output) == "closed" ? -1 : open(output, O_WRONLY);
    pid_t pid = spawn(ABGAME_PATH, nullptr, in[0], out);
    close(in[0]);
    if (out >= 0) close(out);
    EXPECT_EQ(exit_status(pid), 0) << output;
  }
}

// The clock seeds the game, by the second. With its input at an end the
// player gives up at once, showing the number, and the computer guesses at
// random once its table ends: two runs started in different seconds differ.
TEST(Executable, RunsStartedInDifferentSecondsPlayDifferently) {
  string shown[2];
  for (int run = 0; run < 2; ++run) {
    if (run > 0) {
      // Past the next second, with a margin for a clock that lags a tick.
      auto second = std::chrono::floor<std::chrono::seconds>(
          std::chrono::system_clock::now());
      std::this_thread::sleep_until(second + std::chrono::milliseconds(1100));
    }
    game_process game = start_game();
    EXPECT_EQ(finish(game), 0);
    shown[run] = utf8(game.shown);
  }
  EXPECT_NE(shown[0], shown[1]);
}

}  // namespace

namespace {

// The replies to the first seeded game, each given at the prompt it answers.
const std::pair<string, string> prompts_and_replies[] = {
    {question, "n\n"},
    {prompt, "123\n"},
    {"，請輸入此答案的結果：", "0a0b\n"},
    {prompt, "456\n"},
    {"，請輸入此答案的結果：", "1a1b\n"},
    {prompt, "0\n"},
    {"，請輸入此答案的結果：", "0a2b\n"},
    {"，請輸入此答案的結果：", "1a0b\n"},
    {"，請輸入此答案的結果：", "3a0b\n"},
};

TEST(Executable, NonBlockingInputIsAnsweredAtEachPromptWithoutSpinning) {
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  fcntl(in[0], F_SETFL, fcntl(in[0], F_GETFL) | O_NONBLOCK);
  pid_t pid = spawn(SEEDED_GAME_PATH, "5", in[0], out[1]);
  close(in[0]);
  close(out[1]);
  game_process game;
  game.from_game = out[0];
  int turn = 0;
  for (const auto& [shown, reply] : prompts_and_replies) {
    // Each prompt comes within a second of the reply before it.
    ASSERT_TRUE(wait_for(game, shown, 1)) << turn << ": " << utf8(game.shown);
    // The game waits for a while with nothing to read, several times over.
    if (turn++ < 5) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(write(in[1], reply.data(), reply.size()),
              static_cast<ssize_t>(reply.size()));
  }
  string rest;
  EXPECT_TRUE(read_to_end(out[0], rest, 1));
  close(in[1]);
  close(out[0]);
  double cpu_seconds = 1;
  EXPECT_EQ(exit_status(pid, &cpu_seconds), 0);
  EXPECT_LT(cpu_seconds, 0.1);
  EXPECT_EQ(game.shown + rest, play_seeded(seeded_games[0]));
}

TEST(Executable, NonBlockingOutputGetsEveryByteWithoutSpinning) {
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, out), 0);
  // The smallest buffers there are, so that the game finds its output full.
  int smallest = 1;
  setsockopt(out[0], SOL_SOCKET, SO_RCVBUF, &smallest, sizeof smallest);
  setsockopt(out[1], SOL_SOCKET, SO_SNDBUF, &smallest, sizeof smallest);
  fcntl(out[1], F_SETFL, fcntl(out[1], F_GETFL) | O_NONBLOCK);
  const string& typed = seeded_games[1];
  ASSERT_EQ(write(in[1], typed.data(), typed.size()),
            static_cast<ssize_t>(typed.size()));
  close(in[1]);
  pid_t pid = spawn(SEEDED_GAME_PATH, "5", in[0], out[1]);
  close(in[0]);
  close(out[1]);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  string shown;
  EXPECT_TRUE(read_to_end(out[0], shown, 5));
  close(out[0]);
  double cpu_seconds = 1;
  EXPECT_EQ(exit_status(pid, &cpu_seconds), 0);
  EXPECT_LT(cpu_seconds, 0.1);
  EXPECT_EQ(shown, play_seeded(typed));
}

// A whole game of ten rounds each, with more than a KiB of dialogue.
string all_rounds() {
  string typed = "n\n";
  for (int turn = 1; turn <= 10; ++turn) typed += "-1\n0a0b\n";
  return typed;
}

// An input file holding typed, opened with the given flags; -1 if the file
// system refuses them.
int input_file(const string& typed, int flags) {
  char path[] = "abgame_input_XXXXXX";
  int file = mkstemp(path);
  if (file < 0) return -1;
  bool written = write(file, typed.data(), typed.size()) ==
                 static_cast<ssize_t>(typed.size());
  close(file);
  int opened = written ? open(path, O_RDONLY | flags) : -1;
  unlink(path);
  return opened;
}

// The game's output, played from an input file, in a file of its own.
string output_of(pid_t pid, int out, int& status) {
  status = exit_status(pid);
  string shown(4096, '\0');
  shown.resize(std::max<ssize_t>(0, pread(out, &shown[0], shown.size(), 0)));
  close(out);
  return shown;
}

int output_file() {
  char path[] = "abgame_output_XXXXXX";
  int file = mkstemp(path);
  unlink(path);
  return file;
}

TEST(Executable, PlaysWithinTheLimitsItIsGiven) {
  const string typed = all_rounds();
  const string whole = play_seeded(typed);
  ASSERT_GT(whole.size(), 1024u);
  const struct {
    const char* what;
    int limit;
    rlim_t value;
    string shown;
  } cases[] = {
      // Output past a file's size limit is dropped like any failed write.
      {"a file size limit", RLIMIT_FSIZE, 1024, whole.substr(0, 1024)},
      {"a small stack", RLIMIT_STACK, 32 << 10, whole},
  };
  for (const auto& c : cases) {
    int in = input_file(typed, 0);
    int out = output_file();
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    pid_t pid = spawn(SEEDED_GAME_PATH, "5", in, out, c.limit, c.value);
    close(in);
    int status = -1;
    EXPECT_EQ(output_of(pid, out, status), c.shown) << c.what;
    EXPECT_EQ(status, 0) << c.what;
  }
}

TEST(Executable, ReadsAFileOpenedForDirectReads) {
  const string typed = all_rounds();
  int in = input_file(typed, O_DIRECT);
  if (in < 0) GTEST_SKIP() << "no direct reads on this file system";
  int out = output_file();
  ASSERT_GE(out, 0);
  pid_t pid = spawn(SEEDED_GAME_PATH, "5", in, out);
  close(in);
  int status = -1;
  EXPECT_EQ(output_of(pid, out, status), play_seeded(typed));
  EXPECT_EQ(status, 0);
}

}  // namespace
