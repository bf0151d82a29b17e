#include "random.h"

#include <random>

namespace {

// Made on first use with the seed asked for then, so that a program that
// seeds it at its start, as every one does, seeds it once: seeding costs as
// much as the rest of a game. Once made, a new seed reseeds it.
std::mt19937& generator(std::uint32_t seed, bool reseed) {
  static bool made = false;
  static std::mt19937 engine(seed);
  if (made && reseed) engine.seed(seed);
  made = true;
  return engine;
}

}  // namespace

void seed_random(std::uint32_t seed) { generator(seed, true); }

int random_digit() {
  std::mt19937& engine = generator(std::mt19937::default_seed, false);
  return static_cast<int>(engine() % 9) + 1;
}
