// The game on a web page. A page cannot make the game wait for the player's
// next line, so it plays the game again from its seed with every line sent so
// far each time a line comes, and shows only what is new: the game is a
// function of its seed and its input, and starts afresh on each call. Where
// the lines run out, the game reads the end of its input and plays out as if
// the player had left, which tells the page what leaving now would show.

#include <cstdint>

#include "game.h"
#include "page_console.h"

// Plays one game and returns where its outcome lies, for the page to read.
extern "C" __attribute__((export_name("page_play"))) const game_outcome*
page_play(std::uint32_t seed) {
  static game_outcome outcome;
  page_input input;
  page_output output;
  play_game_on(input, output, seed, outcome);
  return &outcome;
}
