#ifndef ABGAME_FD_PLATFORM_H
#define ABGAME_FD_PLATFORM_H

#include <cstddef>

#include "console.h"

// What each platform gives the descriptor console: fd_console_posix.cc and
// fd_console_windows.cc each define all of it, and finish_console.
namespace fd_platform {

// Readies the descriptor for reading the game's input; true where it is a
// file, whose bytes can be given back.
bool open_input(int fd);

// Readies the descriptor for writing the game's output, so that no failed
// write ends the game; the screen's own writer where it takes the text in a
// form of its own, else null.
console_output* open_output(int fd);

// As read(2) and write(2): the count moved, 0 at the end, or below 0 on an
// error told by errno.
long read_some(int fd, char* bytes, std::size_t size);
long write_some(int fd, const char* bytes, std::size_t size);

// After a failed read or write: true where the call is worth making again,
// once the descriptor is ready, which it waits for.
bool wait_until_ready(int fd, bool for_reading);

bool seek_back(int fd, std::size_t count);

// After a failed write: whether the reader has gone for good.
bool reader_has_gone();

}  // namespace fd_platform

#endif
