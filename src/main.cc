#include <cstdint>
#include <ctime>

#include "console.h"
#include "fd_streambuf.h"
#include "game.h"
#include "random.h"

int main() {
  fd_streambuf input(0);
  fd_streambuf output(1);
  console_attach(input, output);
  seed_random(static_cast<std::uint32_t>(std::time(nullptr)));
  play_game();
  console_detach();
  return 0;
}
