#ifndef ABGAME_RANDOM_H
#define ABGAME_RANDOM_H

#include <cstdint>

// One generator for the whole game: the computer's number and its random
// guesses both draw from it.
void seed_random(std::uint32_t seed);

// 1 to 9: the generator's next value modulo 9, plus 1.
int random_digit();

#endif
