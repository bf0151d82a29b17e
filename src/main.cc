/*
 * Plays one game on descriptors 0 and 1, seeded with the current time.
 */
#include <cstdint>
#include <ctime>

#include "fd_console.h"
#include "game.h"

int main() {
  fd_input input(0);
  fd_output output(1);
  game_outcome outcome;
  play_game_on(input, output, static_cast<std::uint32_t>(std::time(nullptr)),
               outcome);
  finish_console(input, output);
  return 0;
}
