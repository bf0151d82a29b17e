#ifndef ABGAME_GAME_H
#define ABGAME_GAME_H

#include <cstdint>

#include "console.h"

// How a game ended, for a caller that tells the player who won.
struct game_outcome {
  std::int32_t player_found;      // 1: the player found the computer's number
  std::int32_t player_gave_up;    // 1: the player entered 0, or the input ended
  std::int32_t player_guesses;    // guesses made, the giving up not counted
  std::int32_t computer_found;    // 1: a computer guess was scored with three A
  std::int32_t computer_guesses;  // the computer's guesses made
  std::int32_t answer;            // the computer's number, as shown
};

// One whole game on the console: who starts, the opening pair of turns, nine
// rounds, and the computer's number if the player never found it.
void play_game(game_outcome& outcome);

// What every way of starting the game does: attaches in and out, seeds the
// generator with seed, plays one game and lets the console go.
void play_game_on(console_input& in, console_output& out, std::uint32_t seed,
                  game_outcome& outcome);

#endif
