// Plays one game as abgame does, but with the generator seeded from the first
// argument, so that two builds given the same input can be held against each
// other byte for byte.

#include <cstdint>
#include <cstdlib>

#include "fd_console.h"
#include "game.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  fd_input input(0);
  fd_output output(1);
  play_game_on(input, output,
               static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10)));
  return 0;
}
