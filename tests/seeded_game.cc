// Plays one game as abgame does, but with the generator seeded from the first
// argument, so that two builds given the same input can be held against each
// other byte for byte.

#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "game.h"
#include "random.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ios::sync_with_stdio(false);
  seed_random(static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10)));
  play_game();
  return 0;
}
