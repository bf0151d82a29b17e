#include <poll.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "fd_console.h"
#include "fd_platform.h"

namespace {

// POSIX lets a non-blocking descriptor report either, and most systems make
// them one.
bool would_block() {
#if EAGAIN == EWOULDBLOCK
  return errno == EAGAIN;
#else
  return errno == EAGAIN || errno == EWOULDBLOCK;
#endif
}

// Waits where poll cannot: Darwin's poll answers POLLNVAL for a terminal,
// and select waits on it, or fails on a descriptor that is not open.
bool select_until_ready(int fd, bool for_reading) {
  if (fd >= FD_SETSIZE) return false;
  fd_set ready;
  for (;;) {
    FD_ZERO(&ready);
    // musl's FD_SET divides the int descriptor by an unsigned size.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-conversion"
    FD_SET(fd, &ready);
#pragma GCC diagnostic pop
    if (select(fd + 1, for_reading ? &ready : nullptr,
               for_reading ? nullptr : &ready, nullptr, nullptr) >= 0)
      return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

namespace fd_platform {

// Every descriptor reads raw.
bool open_input(int fd) {
  struct stat status;
  return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// A write past the file size limit, or to a pipe whose reader has gone, then
// fails like any other rather than end the game with a signal. Every
// descriptor takes the bytes as they are.
console_output* open_output(int) {
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  return nullptr;
}

long read_some(int fd, char* bytes, std::size_t size) {
  return ::read(fd, bytes, size);
}

long write_some(int fd, const char* bytes, std::size_t size) {
  return ::write(fd, bytes, size);
}

// Retries an interrupted call, and waits on a non-blocking descriptor that
// has nothing yet rather than take that for the end. False when it is hopeless.
bool wait_until_ready(int fd, bool for_reading) {
  if (errno == EINTR) return true;
  if (!would_block()) return false;
  pollfd ready = {fd, static_cast<short>(for_reading ? POLLIN : POLLOUT), 0};
  while (poll(&ready, 1, -1) < 0)
    if (errno != EINTR) return false;
  return (ready.revents & POLLNVAL) == 0 || select_until_ready(fd, for_reading);
}

bool seek_back(int fd, std::size_t count) {
  return lseek(fd, -static_cast<off_t>(count), SEEK_CUR) >= 0;
}

// A socket whose peer reset it fails the first write after with ECONNRESET,
// and every one after that with EPIPE.
bool reader_has_gone() { return errno == EPIPE || errno == ECONNRESET; }

}  // namespace fd_platform

// Nothing is held back, and a terminal stays open after the game.
void finish_console(fd_input&, fd_output&) {}
