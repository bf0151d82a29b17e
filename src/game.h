#ifndef ABGAME_GAME_H
#define ABGAME_GAME_H

#include <cstdint>

#include "console.h"

// One whole game on the console: who starts, the opening pair of turns, nine
// rounds, and the computer's number if the player never found it.
void play_game();

// What every way of starting the game does: attaches in and out, seeds the
// generator with seed, plays one game and lets the console go.
void play_game_on(console_input& in, console_output& out, std::uint32_t seed);

#endif
