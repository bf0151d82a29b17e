// The console's reads, through the game's own file descriptor input, against
// the C library's reading of the same long inputs, from the same files, in
// bytes per second.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "console.h"
#include "fd_console.h"

namespace {

constexpr std::size_t input_size = 8 << 20;

// A file holding run_byte input_size times over, then tail.
std::string make_input(const char* name, char run_byte, const char* tail) {
  std::string path = std::string("/tmp/abgame_bench_") + name;
  std::ofstream file(path, std::ios::binary);
  file << std::string(input_size, run_byte) << tail;
  return path;
}

const std::string token_file = make_input("token", 'x', "\n");
const std::string number_file = make_input("number", '7', "\n");
const std::string space_file = make_input("space", ' ', "x\n");

void count_bytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          input_size);
}

void game_token(benchmark::State& state, const std::string& path) {
  console_output out;
  for (auto _ : state) {
    int fd = open(path.c_str(), O_RDONLY);
    fd_input in(fd);
    console_attach(in, out);
    int first, third;
    read_token(first, third);
    // The token runs on to the end of the file; the next read skips it.
    char reply;
    read_byte(reply);
    benchmark::DoNotOptimize(first + third + reply);
    console_detach();
    close(fd);
  }
  count_bytes(state);
}

void game_number(benchmark::State& state) {
  console_output out;
  for (auto _ : state) {
    int fd = open(number_file.c_str(), O_RDONLY);
    fd_input in(fd);
    console_attach(in, out);
    int n;
    read_result result;
    read_integer(n, result);
    benchmark::DoNotOptimize(n);
    console_detach();
    close(fd);
  }
  count_bytes(state);
}

// %s needs room for the whole token; the console keeps two bytes of it.
void c_token(benchmark::State& state, const std::string& path) {
  std::vector<char> token(input_size + 2);
  for (auto _ : state) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    benchmark::DoNotOptimize(std::fscanf(in, "%s", token.data()));
    std::fclose(in);
  }
  count_bytes(state);
}

void c_number(benchmark::State& state) {
  for (auto _ : state) {
    std::FILE* in = std::fopen(number_file.c_str(), "rb");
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
