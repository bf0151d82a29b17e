// The console's reads, through the game's own file descriptor input, against
// the C library's reading of the same long inputs, from the same files, in
// bytes per second.

#include <benchmark/benchmark.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console.h"
#include "fd_console.h"

namespace {

constexpr std::size_t input_size = 8 << 20;

// A private file holding run_byte input_size times over, then tail, open for
// reading and writing. mkstemp makes it anew, never through a link planted in
// its place, and its name goes at once: the file goes with the benchmark,
// however that ends.
int make_input(char run_byte, const char* tail) {
  const char* folder = std::getenv("TMPDIR");
  if (folder == nullptr || *folder == '\0') folder = "/tmp";
  std::string path = std::string(folder) + "/abgame_bench_XXXXXX";
  int fd = mkstemp(&path[0]);
  if (fd < 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
  unlink(path.c_str());
  std::string bytes = std::string(input_size, run_byte) + tail;
  for (std::size_t at = 0; at < bytes.size();) {
    ssize_t put = write(fd, bytes.data() + at, bytes.size() - at);
    if (put <= 0) {
      std::perror("writing the benchmark's input");
      std::exit(1);
    }
    at += static_cast<std::size_t>(put);
  }
  return fd;
}

const int token_file = make_input('x', "\n");
const int number_file = make_input('7', "\n");
const int space_file = make_input(' ', "x\n");

// The file read from its start, as if opened anew.
int from_start(int fd) {
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// The same, for the C library, which closes what it is given.
std::FILE* c_from_start(int fd) { return fdopen(dup(from_start(fd)), "rb"); }

void count_bytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          input_size);
}

void game_token(benchmark::State& state, int file) {
  console_output out;
  for (auto _ : state) {
    fd_input in(from_start(file));
    console_attach(in, out);
    int first, third;
    read_token(first, third);
    // The token runs on to the end of the file; the next read skips it.
    char reply;
    read_byte(reply);
    benchmark::DoNotOptimize(first + third + reply);
    console_detach();
  }
  count_bytes(state);
}

void game_number(benchmark::State& state) {
  console_output out;
  for (auto _ : state) {
    fd_input in(from_start(number_file));
    console_attach(in, out);
    int n;
    read_result result;
    read_integer(n, result);
    benchmark::DoNotOptimize(n);
    console_detach();
  }
  count_bytes(state);
}

// %s needs room for the whole token; the console keeps two bytes of it.
void c_token(benchmark::State& state, int file) {
  std::vector<char> token(input_size + 2);
  for (auto _ : state) {
    std::FILE* in = c_from_start(file);
    benchmark::DoNotOptimize(std::fscanf(in, "%s", token.data()));
    std::fclose(in);
  }
  count_bytes(state);
}

void c_number(benchmark::State& state) {
  for (auto _ : state) {
    std::FILE* in = c_from_start(number_file);
    int n;
    benchmark::DoNotOptimize(std::fscanf(in, "%d", &n));
    std::fclose(in);
  }
  count_bytes(state);
}

BENCHMARK_CAPTURE(game_token, long_token, token_file);
BENCHMARK_CAPTURE(c_token, long_token, token_file);
BENCHMARK(game_number);
BENCHMARK(c_number);
BENCHMARK_CAPTURE(game_token, long_whitespace, space_file);
BENCHMARK_CAPTURE(c_token, long_whitespace, space_file);

}  // namespace

BENCHMARK_MAIN();
