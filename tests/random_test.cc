#include "random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> digits_after_seed(std::uint32_t seed) {
  seed_random(seed);
  std::vector<int> digits;
  for (int i = 0; i < 20; ++i) digits.push_back(random_digit());
  return digits;
}

// Whatever was drawn or seeded before, a seed plays the same digits, also
// when the generator was first made by a draw rather than a seed.
TEST(Random, ASeedDrawsTheSameDigitsWhateverCameBefore) {
  random_digit();
  std::vector<int> first = digits_after_seed(7);
  random_digit();
  EXPECT_EQ(digits_after_seed(7), first);
  digits_after_seed(8);
  EXPECT_EQ(digits_after_seed(7), first);
  EXPECT_NE(digits_after_seed(8), first);
}

TEST(Random, DigitsAreOneToNine) {
  seed_random(1);
  std::vector<int> seen(10, 0);
  for (int i = 0; i < 900; ++i) ++seen.at(random_digit());
  EXPECT_EQ(seen[0], 0);
  for (int digit = 1; digit <= 9; ++digit) EXPECT_GT(seen[digit], 0) << digit;
}

}  // namespace
