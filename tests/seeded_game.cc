// Plays one game as abgame does, but with the generator seeded from the first
// argument, so that two builds given the same input can be held against each
// other byte for byte.

#include <cstdint>
#include <cstdlib>

#include "console.h"
#include "fd_streambuf.h"
#include "game.h"
#include "random.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  fd_streambuf input(0);
  fd_streambuf output(1);
  console_attach(input, output);
  seed_random(static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10)));
  play_game();
  console_detach();
  return 0;
}
