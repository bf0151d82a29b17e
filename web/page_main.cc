// The game on a web page: the page calls page_play with a seed of its own
// choosing for each game, and the game's console talks to the page.

#include <emscripten/emscripten.h>

#include <cstdint>

#include "console.h"
#include "game.h"
#include "page_streambuf.h"
#include "random.h"

extern "C" EMSCRIPTEN_KEEPALIVE void page_play(std::uint32_t seed) {
  page_input input;
  page_output output;
  console_attach(input, output);
  seed_random(seed);
  play_game();
  console_detach();
}
