// The game on a web page. A page cannot make the game wait for the player's
// next line, so it plays the game again from its seed with every line sent so
// far each time a line comes, and shows only what is new: the game is a
// function of its seed and its input, and starts afresh on each call. Where
// the lines run out, the game reads the end of its input and plays out as if
// the player had left, which tells the page what leaving now would show.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "game.h"
#include "page_console.h"

// page.js reads the outcome as six 32-bit integers, in this order.
constexpr std::size_t field(std::size_t place) {
  return place * sizeof(std::int32_t);
}
static_assert(std::is_standard_layout_v<game_outcome>);
static_assert(sizeof(game_outcome) == field(6));
static_assert(offsetof(game_outcome, player_found) == field(0));
static_assert(offsetof(game_outcome, player_gave_up) == field(1));
static_assert(offsetof(game_outcome, player_guesses) == field(2));
static_assert(offsetof(game_outcome, computer_found) == field(3));
static_assert(offsetof(game_outcome, computer_guesses) == field(4));
static_assert(offsetof(game_outcome, answer) == field(5));

// Plays one game and returns where its outcome lies, for the page to read.
extern "C" __attribute__((export_name("page_play"))) const game_outcome*
page_play(std::uint32_t seed) {
  static game_outcome outcome;
  page_input input;
  page_output output;
  play_game_on(input, output, seed, outcome);
  return &outcome;
}
