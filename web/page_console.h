#ifndef ABGAME_PAGE_CONSOLE_H
#define ABGAME_PAGE_CONSOLE_H

#include <cstddef>

#include "console.h"

// The game's console on a web page. Input is the lines the player sends, as
// bytes: a read with nothing left waits for the next line. The page never ends
// its input, as the player can always send another line.
struct page_input : console_input {
  std::size_t read(char* bytes, std::size_t size) override;
};

// Output goes to the page as it is, byte for byte; the page decodes it.
struct page_output : console_output {
  void write(const char* bytes, std::size_t size) override;
};

#endif
