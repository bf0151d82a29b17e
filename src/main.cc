#include <ctime>
#include <iostream>

#include "game.h"
#include "random.h"

int main() {
  // Unsynchronised streams read from their own buffers, a byte at a time
  // without a lock, and still pass a pipe's bytes on as soon as they come.
  std::ios::sync_with_stdio(false);
  seed_random(static_cast<std::uint32_t>(std::time(nullptr)));
  play_game();
  return 0;
}
