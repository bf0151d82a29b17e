// The game on a web page: the page calls page_play with a seed of its own
// choosing for each game, and the game's console talks to the page.

#include <emscripten/emscripten.h>

#include <cstdint>

#include "game.h"
#include "page_console.h"

extern "C" EMSCRIPTEN_KEEPALIVE void page_play(std::uint32_t seed) {
  page_input input;
  page_output output;
  game_outcome outcome;
  play_game_on(input, output, seed, outcome);
}
