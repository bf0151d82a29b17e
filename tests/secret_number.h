#ifndef ABGAME_SECRET_NUMBER_H
#define ABGAME_SECRET_NUMBER_H

#include <cstdint>
#include <string>

#include "answer.h"
#include "random.h"

// Seeds the generator with seed and returns the number the computer will
// draw next. It leaves the generator seeded with seed, so the game started
// after it draws that number.
inline int seed_and_peek_number(std::uint32_t seed) {
  int ones, tens, hundreds;
  seed_random(seed);
  new_answer(ones, tens, hundreds);
  seed_random(seed);
  return 100 * hundreds + 10 * tens + ones;
}

// A guess that scores 0a0b against number.
inline std::string guess_missing(int number) {
  std::string digits = std::to_string(number);
  char d = '1';
  while (digits.find(d) != std::string::npos) ++d;
  return std::string(3, d);
}

#endif
