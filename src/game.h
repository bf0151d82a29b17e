#ifndef ABGAME_GAME_H
#define ABGAME_GAME_H

// One whole game on the console: who starts, the opening pair of turns, nine
// rounds, and the computer's number if the player never found it.
void play_game();

#endif
