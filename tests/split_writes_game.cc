// The seeded game (seeded_game.cc) with every byte of its output handed to
// the console in a write of its own, so that each Big5 character arrives
// split between two writes, as the console must show it whole all the same.

#include <cstdint>
#include <cstdlib>

#include "fd_console.h"
#include "game.h"

namespace {

struct byte_by_byte : console_output {
  explicit byte_by_byte(fd_output& whole) : out(whole) {}
  void write(const char* bytes, std::size_t size) override {
    for (std::size_t i = 0; i < size; ++i) out.write(bytes + i, 1);
    reader_gone = out.reader_gone;
  }

  fd_output& out;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  fd_input input(0);
  fd_output output(1);
  byte_by_byte split(output);
  game_outcome outcome;
  play_game_on(input, split,
               static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10)),
               outcome);
  finish_console(input, output);
  return 0;
}
