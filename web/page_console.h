#ifndef ABGAME_PAGE_CONSOLE_H
#define ABGAME_PAGE_CONSOLE_H

#include <cstddef>

#include "console.h"

// The game's console on a web page, through the two functions the page hands
// the WebAssembly. A read takes the next line the player has sent, as bytes;
// when every line has been read, the input has ended. The page plays a game
// again with one more line each time the player sends one (page_main.cc).
struct page_input : console_input {
  std::size_t read(char* bytes, std::size_t size) override;
};

// Output goes to the page as it is, byte for byte; the page decodes it.
struct page_output : console_output {
  void write(const char* bytes, std::size_t size) override;
};

#endif
