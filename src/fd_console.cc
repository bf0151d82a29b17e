#include "fd_console.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

#ifdef _WIN32

// A console stays in the C runtime's text mode, which turns CRLF into LF and
// ends the input at Ctrl-Z. A pipe or a file would lose to it a lone CR, which
// waits for the byte after it, a 0x1A and its offsets, so it is read raw.
bool open_raw(int fd) {
  if (_isatty(fd)) return false;
  _setmode(fd, _O_BINARY);
  return true;
}

bool is_regular_file(int fd) {
  struct _stat64 status;
  return _fstat64(fd, &status) == 0 && (status.st_mode & _S_IFREG) != 0;
}

long read_some(int fd, char* bytes, std::size_t size) {
  return _read(fd, bytes, static_cast<unsigned>(size));
}

// Output keeps text mode, as a Windows console expects CRLF.
long write_some(int fd, const char* bytes, std::size_t size) {
  return _write(fd, bytes, static_cast<unsigned>(size));
}

// A pipe whose reader has gone, as the C runtime or the system tells it:
// Windows says the pipe is being closed, wine that nothing is at its other end.
bool reader_has_gone() {
  DWORD error = GetLastError();
  return errno == EPIPE || error == ERROR_BROKEN_PIPE ||
         error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED;
}

// A broken pipe fails a write without a signal.
void ignore_broken_pipe() {}

// Windows descriptors do not block or get interrupted this way.
bool wait_until_ready(int, bool) { return false; }

bool seek_back(int fd, std::size_t count) {
  return _lseeki64(fd, -static_cast<long long>(count), SEEK_CUR) >= 0;
}

void ignore_file_size_limit() {}

#else

bool open_raw(int) { return true; }

bool is_regular_file(int fd) {
  struct stat status;
  return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

long read_some(int fd, char* bytes, std::size_t size) {
  return static_cast<long>(::read(fd, bytes, size));
}

long write_some(int fd, const char* bytes, std::size_t size) {
  return static_cast<long>(::write(fd, bytes, size));
}

// Retries an interrupted call, and waits on a non-blocking descriptor that
// has nothing yet rather than take that for the end. False when it is hopeless.
bool wait_until_ready(int fd, bool for_reading) {
  if (errno == EINTR) return true;
  if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
  pollfd ready = {fd, static_cast<short>(for_reading ? POLLIN : POLLOUT), 0};
  while (poll(&ready, 1, -1) < 0)
    if (errno != EINTR) return false;
  return true;
}

bool seek_back(int fd, std::size_t count) {
  return lseek(fd, -static_cast<off_t>(count), SEEK_CUR) >= 0;
}

// A write past the limit then fails like any other, rather than end the game.
void ignore_file_size_limit() { std::signal(SIGXFSZ, SIG_IGN); }

// So does a write to a pipe whose reader has gone.
void ignore_broken_pipe() { std::signal(SIGPIPE, SIG_IGN); }

bool reader_has_gone() { return errno == EPIPE; }

#endif

}  // namespace

fd_input::fd_input(int fd)
    : fd(fd), is_file(open_raw(fd) && is_regular_file(fd)) {}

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

fd_output::fd_output(int fd) : fd(fd) {
  ignore_file_size_limit();
  ignore_broken_pipe();
}

void fd_output::write(const char* bytes, std::size_t size) {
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
