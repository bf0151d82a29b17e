#include "random.h"

#include <random>

namespace {

// Seeded when first used, so that a program that seeds it at its start, as
// every one does, seeds it once: seeding costs as much as the rest of a game.
std::mt19937& generator(std::uint32_t first_seed) {
  static std::mt19937 engine(first_seed);
  return engine;
}

}  // namespace

void seed_random(std::uint32_t seed) {
  static bool seeded = false;
  std::mt19937& engine = generator(seed);
  if (seeded) engine.seed(seed);
  seeded = true;
}

int random_digit() {
  return static_cast<int>(generator(std::mt19937::default_seed)() % 9) + 1;
}
