#ifndef ABGAME_SCRIPTED_CONSOLE_H
#define ABGAME_SCRIPTED_CONSOLE_H

#include <string>

#include "big5.h"
#include "console.h"
#include "text_console.h"

// What the console's next reads see, byte by byte, up to the end of input.
inline std::string rest_of_input() {
  std::string rest;
  for (char c; read_byte(c);) rest += c;
  return rest;
}

// The console reads input and writes into output for the life of the object.
struct scripted_console {
  text_input input;
  text_output output;

  explicit scripted_console(const std::string& typed) : input(typed) {
    console_attach(input, output);
  }
  ~scripted_console() { console_detach(); }

  // Flushes what the game has written, by detaching and attaching again, and
  // returns all of it so far, in UTF-8. Detaching hands back to the input
  // whatever the console held of it, so the game goes on where it was.
  std::string flush_output() {
    console_detach();
    console_attach(input, output);
    return utf8(output.written);
  }
  std::string unread() { return rest_of_input(); }
};

#endif
