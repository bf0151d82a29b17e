#include "fd_console.h"

#include "fd_platform.h"

using namespace fd_platform;

fd_input::fd_input(int descriptor)
    : fd(descriptor), is_file(open_input(descriptor)) {}

std::size_t fd_input::read(char* bytes, std::size_t size) {
  for (;;) {
    long got = read_some(fd, bytes, size);
    if (got > 0) return static_cast<std::size_t>(got);
    if (got == 0 || !wait_until_ready(fd, true)) return 0;
  }
}

bool fd_input::give_back(std::size_t count) {
  return is_file && seek_back(fd, count);
}

fd_output::fd_output(int descriptor)
    : fd(descriptor), screen(open_output(descriptor)) {}

void fd_output::write(const char* bytes, std::size_t size) {
  if (screen != nullptr) {
    screen->write(bytes, size);
    return;
  }
  while (size > 0) {
    long put = write_some(fd, bytes, size);
    if (put > 0) {
      bytes += put;
      size -= static_cast<std::size_t>(put);
    } else if (put == 0 || !wait_until_ready(fd, false)) {
      reader_gone = put < 0 && reader_has_gone();
      return;
    }
  }
}
