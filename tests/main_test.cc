// Runs the built game as its own process, through pipes, files, sockets and a
// terminal, as a script or a player would.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "big5.h"
#include "dialogue.h"
#include "game_process.h"
#include "openpty.h"

namespace {

using std::string;

TEST(Executable, AnswersEachPromptAsItAppearsComputerFirst) {
  game_process game = start_game();
  ASSERT_TRUE(wait_for(game, question));
  // The reply is one byte: the game must not wait for the one after it.
  type(game, "y");
  ASSERT_TRUE(wait_for(game, order(1) + computer_prompt("136")));
  type(game, "0a3b\n");
  ASSERT_TRUE(wait_for(game, prompt));
  type(game, "0\n");
  ASSERT_TRUE(wait_for(game, order(3) + computer_prompt("361")));
  type(game, "3a0b\n");
  EXPECT_EQ(finish(game), 0);
  // Giving up shows the number with no line break before the next turn.
  string shown = utf8(game.shown);
  EXPECT_TRUE(ends_like(shown, prompt + answer_heading + "###" + order(3) +
                                   computer_prompt("361")))
      << shown;
}

TEST(Executable, PlaysToTheEndPlayerFirst) {
  game_process game = start_game();
  ASSERT_TRUE(wait_for(game, question));
  type(game, "n\n");
  for (int turn = 1; turn <= 10; ++turn) {
    SCOPED_TRACE(turn);
    ASSERT_TRUE(wait_for(game, prompt));
    type(game, "-1\n");
    ASSERT_TRUE(wait_for(game, score_prompt));
    EXPECT_NE(game.shown.rfind(big5(order(2 * turn))), string::npos);
    type(game, "0a0b\n");
  }
  EXPECT_EQ(finish(game), 0);
  string shown = utf8(game.shown);
  EXPECT_TRUE(ends_like(shown, answer_heading + "###\n")) << shown;
}

TEST(Executable, ClosedOrEmptyInputEndsTheGameNormally) {
  for (bool input_closed : {true, false}) {
    SCOPED_TRACE(input_closed ? "closed" : "empty");
    game_process game = start_game(input_closed);
    EXPECT_EQ(finish(game), 0);
    string shown = utf8(game.shown);
    // The player gives up at once; the computer makes all ten of its guesses.
    EXPECT_EQ(shown.rfind(prompt), shown.find(prompt));
    EXPECT_NE(shown.find(order(20)), string::npos);
    EXPECT_LT(shown.size(), 2000u);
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
       order(3) + computer_prompt("361")},
      {"the digits of a guess",
       {{"n", 1}, {"9", size}, {"\n3a0b\n0\n", 1}},
       answer_heading + "###"},
      {"whitespace before a read",
       {{"n", 1}, {" ", size}, {"0\n3a0b\n", 1}},
       order(2) + computer_prompt("136")},
      {"letters at a guess prompt",
       {{"n", 1}, {"x", size}, {"\n0\n3a0b\n", 1}},
       order(4) + computer_prompt("289")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game_process game = start_game();
    EXPECT_EQ(run_with_input(game, c.input), 0);
    EXPECT_LE(game.peak_kib, short_game.peak_kib + 2048);
    string shown = utf8(game.shown);
    EXPECT_TRUE(ends_like(shown, c.ending)) << shown;
  }
}

TEST(Executable, OneCtrlDAtATerminalEndsTheGame) {
  const struct {
    const char* where;
    string typed;      // a line typed first, if any
    string then_wait;  // the prompt at which Ctrl-D is pressed
    int last_order;
  } cases[] = {
      {"the opening question", "", "", 20},
      {"a guess prompt", "n\n", prompt, 20},
      {"a score prompt", "y\n", score_prompt, 19},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    int terminal, player;
    ASSERT_EQ(openpty(&terminal, &player, nullptr, nullptr, nullptr), 0);
    pid_t pid = spawn({ABGAME_PATH}, player, player);
    close(player);
    game_process game;
    game.from_game = terminal;
    ASSERT_TRUE(wait_for(game, question));
    if (!c.typed.empty()) {
      write_all(terminal, c.typed);
      ASSERT_TRUE(wait_for(game, c.then_wait));
    }
    write_all(terminal, "\x04");
    bool ended = read_from(terminal, game.shown, 5);
    if (!ended) kill(pid, SIGKILL);
    close(terminal);
    EXPECT_TRUE(ended) << "still waiting\n" << utf8(game.shown);
    EXPECT_EQ(exit_status(pid), ended ? 0 : -1);
    // The terminal ends each line with CR LF.
    EXPECT_NE(game.shown.find(
                  big5(order_heading + std::to_string(c.last_order) + "\r\n")),
              string::npos);
  }
}

// A scripted game of tests/games: its input, played with the seed its name
// begins with.
struct scripted_game {
  string seed;
  string typed;
};

scripted_game read_game(const string& name) {
  std::ifstream file(string(GAMES_PATH) + "/" + name, std::ios::binary);
  string typed{std::istreambuf_iterator<char>(file),
               std::istreambuf_iterator<char>()};
  return {name.substr(0, name.find('-')), typed};
}

// A whole game of each order, in one piece, to the computer's number shown.
const char* const whole_games[] = {"1-computer-first.txt",
                                   "2-player-first.txt"};

// The seeded game's whole dialogue, typed given at once or a few bytes at a
// time to a non-blocking input.
string play_seeded(const string& seed, const string& typed,
                   bool non_blocking = false) {
  // The game ends at its last score, which may leave a line break unwritten.
  std::signal(SIGPIPE, SIG_IGN);
  int in[2], out[2];
  EXPECT_EQ(pipe(in), 0);
  EXPECT_EQ(pipe(out), 0);
  if (non_blocking) fcntl(in[0], F_SETFL, fcntl(in[0], F_GETFL) | O_NONBLOCK);
  pid_t pid = spawn({SEEDED_GAME_PATH, seed.c_str()}, in[0], out[1]);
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
  EXPECT_TRUE(read_from(out[0], shown, 5));
  close(out[0]);
  EXPECT_EQ(exit_status(pid), 0);
  return shown;
}

TEST(Executable, NonBlockingInputPlaysAsABlockingOne) {
  for (const char* name : whole_games) {
    SCOPED_TRACE(name);
    scripted_game game = read_game(name);
    ASSERT_FALSE(game.typed.empty());
    string blocking = play_seeded(game.seed, game.typed);
    // Both games run as far as the computer's number shown.
    EXPECT_NE(utf8(blocking).find(answer_heading), string::npos);
    EXPECT_EQ(play_seeded(game.seed, game.typed, true), blocking);
  }
}

// The lines of a game where the player gives up at once, each with the prompt
// it answers: after the opening question and the give-up, every line scores
// a guess of the computer's.
std::vector<std::pair<string, string>> prompts_and_replies(
    const string& typed) {
  std::vector<std::pair<string, string>> replies;
  for (std::size_t at = 0; at < typed.size();) {
    std::size_t end = std::min(typed.find('\n', at), typed.size() - 1) + 1;
    const string& shown = replies.empty()       ? question
                          : replies.size() == 1 ? prompt
                                                : score_prompt;
    replies.emplace_back(shown, typed.substr(at, end - at));
    at = end;
  }
  return replies;
}

TEST(Executable, NonBlockingInputIsAnsweredAtEachPromptWithoutSpinning) {
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  fcntl(in[0], F_SETFL, fcntl(in[0], F_GETFL) | O_NONBLOCK);
  scripted_game given_up = read_game("3-give-up.txt");
  ASSERT_FALSE(given_up.typed.empty());
  pid_t pid = spawn({SEEDED_GAME_PATH, given_up.seed.c_str()}, in[0], out[1]);
  close(in[0]);
  close(out[1]);
  game_process game;
  game.from_game = out[0];
  int turn = 0;
  for (const auto& [shown, reply] : prompts_and_replies(given_up.typed)) {
    SCOPED_TRACE(turn);
    // Each prompt comes within a second of the reply before it.
    ASSERT_TRUE(wait_for(game, shown, 1)) << utf8(game.shown);
    // The game waits for a while with nothing to read, several times over.
    if (turn++ < 3) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    write_all(in[1], reply);
  }
  string rest;
  EXPECT_TRUE(read_from(out[0], rest, 1));
  close(in[1]);
  close(out[0]);
  double cpu_seconds = 1;
  EXPECT_EQ(exit_status(pid, &cpu_seconds), 0);
  EXPECT_LT(cpu_seconds, 0.1);
  EXPECT_EQ(game.shown + rest, play_seeded(given_up.seed, given_up.typed));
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
  scripted_game whole = read_game(whole_games[0]);
  ASSERT_FALSE(whole.typed.empty());
  write_all(in[1], whole.typed);
  close(in[1]);
  pid_t pid = spawn({SEEDED_GAME_PATH, whole.seed.c_str()}, in[0], out[1]);
  close(in[0]);
  close(out[1]);
  // The game waits for a while with its output full.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  string shown;
  EXPECT_TRUE(read_from(out[0], shown, 5));
  close(out[0]);
  double cpu_seconds = 1;
  EXPECT_EQ(exit_status(pid, &cpu_seconds), 0);
  EXPECT_LT(cpu_seconds, 0.1);
  EXPECT_EQ(shown, play_seeded(whole.seed, whole.typed));
}

TEST(Executable, EndsAtItsLastScoreThoughThePipeStaysOpen) {
  game_process game = start_game();
  string typed = "n\n0\n";
  for (int turn = 1; turn < 10; ++turn) typed += "0a0b\n";
  type(game, typed + "0a0b");
  string shown;
  EXPECT_TRUE(read_from(game.from_game, shown, 2)) << utf8(shown);
  EXPECT_EQ(finish(game), 0);
}

// A file holding typed, opened for reading with the given flags; -1 if the
// file system refuses them.
int input_file(const string& typed, int flags = 0) {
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

// An empty file for the game's output.
int output_file() {
  char path[] = "abgame_output_XXXXXX";
  int file = mkstemp(path);
  unlink(path);
  return file;
}

// What is in a file from its start, up to 64 KiB.
string contents(int file) {
  string held(1 << 16, '\0');
  held.resize(std::max<ssize_t>(0, pread(file, &held[0], held.size(), 0)));
  return held;
}

// What is left in a file from where it stands, up to 64 KiB.
string rest_of(int file) {
  string rest(1 << 16, '\0');
  rest.resize(std::max<ssize_t>(0, read(file, &rest[0], rest.size())));
  return rest;
}

TEST(Executable, LeavesTheRestOfAFileForTheNextReader) {
  string typed = "n 0";
  for (int turn = 1; turn < 10; ++turn) typed += " 0a0b";
  // The last score runs on into EXTRA, which is part of it.
  typed += " 0a0bEXTRA\nfor the next reader\n";
  int file = input_file(typed);
  ASSERT_GE(file, 0);
  int out = open("/dev/null", O_WRONLY);
  EXPECT_EQ(exit_status(spawn({ABGAME_PATH}, file, out)), 0);
  close(out);
  EXPECT_EQ(rest_of(file), "\nfor the next reader\n");
  close(file);
}

// Past 2 GiB a file's offset needs more than 32 bits: a 32-bit build that
// could not see its size would take it for a pipe and keep what it read.
TEST(Executable, LeavesTheRestOfAFileLargerThan2GiB) {
  char path[] = "abgame_large_XXXXXX";
  int file = mkstemp(path);
  ASSERT_GE(file, 0);
  unlink(path);
  const string typed = "n\n0\n3a0b\n";
  ASSERT_EQ(write(file, typed.data(), typed.size()),
            static_cast<ssize_t>(typed.size()));
  // Sparse: the rest takes no room on the disk.
  ASSERT_EQ(ftruncate(file, off_t{3} << 30), 0);
  ASSERT_EQ(lseek(file, 0, SEEK_SET), 0);
  int out = open("/dev/null", O_WRONLY);
  EXPECT_EQ(exit_status(spawn({ABGAME_PATH}, file, out)), 0);
  close(out);
  EXPECT_EQ(lseek(file, 0, SEEK_CUR), off_t{8});
  close(file);
}

TEST(Executable, OutputThatCannotBeWrittenIsDropped) {
  for (const char* output : {"/dev/full", "closed"}) {
    SCOPED_TRACE(output);
    int in[2];
    ASSERT_EQ(pipe(in), 0);
    write_all(in[1], "n 123 0a0b 0 3a0b");
    close(in[1]);
    int out = string(output) == "closed" ? -1 : open(output, O_WRONLY);
    pid_t pid = spawn({ABGAME_PATH}, in[0], out);
    close(in[0]);
    if (out >= 0) close(out);
    EXPECT_EQ(exit_status(pid), 0);
  }
}

// A player's client that resets its connection, the question unread,
// while the game waits for the answer: the game's next write is the first
// to fail, with ECONNRESET, and the game ends at once, its input held open.
TEST(Executable, EndsAtOnceWhenItsConnectionIsReset) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  auto* any = reinterpret_cast<sockaddr*>(&address);
  ASSERT_EQ(bind(listener, any, length), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  ASSERT_EQ(getsockname(listener, any, &length), 0);
  int client = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(connect(client, any, length), 0);
  int connection = accept(listener, nullptr, nullptr);
  ASSERT_GE(connection, 0);
  close(listener);

  int in[2], ended[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(ended), 0);
  pid_t pid = spawn({ABGAME_PATH}, in[0], connection, ended[1]);
  close(in[0]);
  close(ended[1]);
  string shown;
  EXPECT_TRUE(read_from(client, shown, 5, big5(question)));
  linger reset = {1, 0};
  setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  close(client);
  // The reset has come once the game's end of the connection reports an
  // error, which poll tells whatever it is asked.
  pollfd was_reset = {connection, 0, 0};
  EXPECT_EQ(poll(&was_reset, 1, 5000), 1);
  EXPECT_TRUE(was_reset.revents & POLLERR);
  close(connection);

  write_all(in[1], "n\n");
  // The game's end closes the pipe it holds as descriptor 3.
  pollfd game_ended = {ended[0], POLLIN, 0};
  bool at_once = poll(&game_ended, 1, 5000) == 1;
  if (!at_once) kill(pid, SIGKILL);
  EXPECT_TRUE(at_once) << "the game waits for more input";
  EXPECT_EQ(exit_status(pid), 0);
  close(ended[0]);
  close(in[1]);
}

// A whole game of ten rounds each, with more than a KiB of dialogue.
string all_rounds() {
  string typed = "n\n";
  for (int turn = 1; turn <= 10; ++turn) typed += "-1\n0a0b\n";
  return typed;
}

// The seeded game's dialogue from an input file to an output file.
string play_seeded_files(int in, int& status, limit bound = {}) {
  int out = output_file();
  EXPECT_GE(out, 0);
  status = exit_status(spawn({SEEDED_GAME_PATH, "5"}, in, out, -1, bound));
  string shown = contents(out);
  close(out);
  return shown;
}

TEST(Executable, PlaysWithinTheLimitsItIsGiven) {
  const string typed = all_rounds();
  const string whole = play_seeded("5", typed);
  ASSERT_GT(whole.size(), 1024u);
  const struct {
    const char* what;
    limit bound;
    string shown;
  } cases[] = {
      // Output past a file's size limit is dropped like any failed write.
      {"a file size limit", {RLIMIT_FSIZE, 1024}, whole.substr(0, 1024)},
      {"a small stack", {RLIMIT_STACK, 32 << 10}, whole},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int in = input_file(typed);
    ASSERT_GE(in, 0);
    int status = -1;
    EXPECT_EQ(play_seeded_files(in, status, c.bound), c.shown);
    EXPECT_EQ(status, 0);
    close(in);
  }
}

// Where there are direct reads: Linux and FreeBSD, not macOS.
#ifdef O_DIRECT
TEST(Executable, ReadsAFileOpenedForDirectReads) {
  const string typed = all_rounds();
  int in = input_file(typed, O_DIRECT);
  if (in < 0) GTEST_SKIP() << "no direct reads on this file system";
  int status = -1;
  EXPECT_EQ(play_seeded_files(in, status), play_seeded("5", typed));
  EXPECT_EQ(status, 0);
  close(in);
}
#endif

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
