// Plays one game as abgame does, but with the generator seeded from the first
// argument, so that two builds given the same input can be held against each
// other byte for byte. The seed is a decimal, digits alone, from 0 to
// 4294967295, as the web page's ?seed= takes it; anything else is an error.

#include <cstdint>
#include <cstdio>

#include "fd_console.h"
#include "game.h"

namespace {

bool read_seed(const char* text, std::uint32_t& seed) {
  std::uint64_t value = 0;
  for (const char* digit = text; *digit != '\0'; ++digit) {
    if (*digit < '0' || *digit > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(*digit - '0');
    if (value > UINT32_MAX) return false;
  }
  seed = static_cast<std::uint32_t>(value);
  return *text != '\0';
}

}  // namespace

int main(int argc, char** argv) {
  std::uint32_t seed = 0;
  if (argc != 2 || !read_seed(argv[1], seed)) {
    std::fputs("usage: seeded_game SEED (a decimal, 0 to 4294967295)\n",
               stderr);
    return 2;
  }
  fd_input input(0);
  fd_output output(1);
  game_outcome outcome;
  play_game_on(input, output, seed, outcome);
  return 0;
}
