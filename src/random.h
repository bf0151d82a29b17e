#ifndef ABGAME_RANDOM_H
#define ABGAME_RANDOM_H

#include <cstdint>

// One generator for the whole game: the computer's number and its random
// guesses both draw from it.
void seed_random(std::uint32_t seed);

// 1 to 9, from one value of the generator. std::mt19937's values are the same
// with every standard library, but a distribution's mapping of them is not:
// doing the mapping here, as value modulo 9 plus 1, is what lets a seed play
// the same game on every build (Linux, Windows, the web page).
int random_digit();

#endif
