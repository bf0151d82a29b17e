#include "random.h"

#include <random>

namespace {

std::mt19937& generator() {
  static std::mt19937 engine;
  return engine;
}

}  // namespace

void seed_random(std::uint32_t seed) { generator().seed(seed); }

int random_digit() { return static_cast<int>(generator()() % 9) + 1; }
