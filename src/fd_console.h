#ifndef ABGAME_FD_CONSOLE_H
#define ABGAME_FD_CONSOLE_H

#include <cstddef>

#include "console.h"

// Standard input of the real program. Reads return what the descriptor has,
// waiting on one that is non-blocking until it has something; the end of
// input and a read error both read as the end. Bytes go back where the
// descriptor is a file, so that they stay there for whoever reads it next.
// On Windows a pipe or a file is read as it is, byte for byte, and only a
// console in text mode, where Ctrl-Z then Enter ends the input.
struct fd_input : console_input {
  explicit fd_input(int descriptor);
  std::size_t read(char* bytes, std::size_t size) override;
  bool give_back(std::size_t count) override;

  int fd;
  bool is_file;
};

// Standard output of the real program. Writes go out whole; output that
// cannot be written (a closed or full descriptor, a file at its size limit)
// is dropped. A pipe whose reader has gone, or a connection its peer reset,
// sets reader_gone rather than end the game with a signal. A Windows console
// is written in UTF-16 converted from Big5, so that it shows the Chinese
// whatever its code page; everything else gets the bytes as they are.
struct fd_output : console_output {
  explicit fd_output(int descriptor);
  void write(const char* bytes, std::size_t size) override;

  int fd;
  // What writes the text where the descriptor is a screen that takes it in a
  // form of its own, or null where the bytes go as they are.
  console_output* screen;
};

// After the game's last line: writes out a character still held and, where
// the game has a Windows console to itself (started from Explorer), says so
// and waits for Enter, so that the window does not close on the result.
void finish_console(fd_input& in, fd_output& out);

#endif
