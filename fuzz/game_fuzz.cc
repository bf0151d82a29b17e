// Plays one whole game on each input: the bytes are everything the player
// types. A crash, a sanitizer report or an oversized dialogue is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game.h"
#include "text_console.h"

namespace {

// Ten prompts and results a side and the reveal come to under 2 KiB.
constexpr std::size_t most_output = 4096;

// The same input always draws the same numbers.
std::uint32_t seed_of(const std::uint8_t* data, std::size_t size) {
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  return hash;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  text_input in(std::string(reinterpret_cast<const char*>(data), size));
  text_output out;
  game_outcome outcome;
  play_game_on(in, out, seed_of(data, size), outcome);
  if (out.written.size() > most_output) std::abort();
  return 0;
}
