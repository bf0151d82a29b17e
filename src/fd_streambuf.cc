#include "fd_streambuf.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

// The C runtime's text mode turns CRLF into LF as it reads and back as it
// writes, as a Windows console expects.
long read_some(int fd, char* bytes, std::size_t size) {
  return _read(fd, bytes, static_cast<unsigned>(size));
}

long write_some(int fd, const char* bytes, std::size_t size) {
  return _write(fd, bytes, static_cast<unsigned>(size));
}

// Windows descriptors do not block or get interrupted this way.
bool wait_until_ready(int, bool) { return false; }

// In text mode a byte read is not a byte of the file: no going back.
long long seek_from_here(int, long long) { return -1; }

#else

long read_some(int fd, char* bytes, std::size_t size) {
  return static_cast<long>(read(fd, bytes, size));
}

long write_some(int fd, const char* bytes, std::size_t size) {
  return static_cast<long>(write(fd, bytes, size));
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

long long seek_from_here(int fd, long long off) {
  return static_cast<long long>(lseek(fd, static_cast<off_t>(off), SEEK_CUR));
}

#endif

}  // namespace

fd_streambuf::fd_streambuf(int fd) : fd_(fd) {
  setp(buffer_, buffer_ + sizeof buffer_);
}

fd_streambuf::~fd_streambuf() { sync(); }

fd_streambuf::int_type fd_streambuf::underflow() {
  if (gptr() != egptr()) return traits_type::to_int_type(*gptr());
  for (;;) {
    long got = read_some(fd_, buffer_, sizeof buffer_);
    if (got > 0) {
      setg(buffer_, buffer_, buffer_ + got);
      return traits_type::to_int_type(*gptr());
    }
    if (got == 0 || !wait_until_ready(fd_, true)) return traits_type::eof();
  }
}

void fd_streambuf::write_out(const char* bytes, std::size_t size) {
  while (size > 0) {
    long put = write_some(fd_, bytes, size);
    if (put > 0) {
      bytes += put;
      size -= static_cast<std::size_t>(put);
    } else if (put == 0 || !wait_until_ready(fd_, false)) {
      return;
    }
  }
}

int fd_streambuf::sync() {
  if (pbase() != pptr()) {
    write_out(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(buffer_, buffer_ + sizeof buffer_);
  }
  return 0;
}

std::streamsize fd_streambuf::xsputn(const char* s, std::streamsize n) {
  if (n > epptr() - pptr()) {
    sync();
    if (n > epptr() - pptr()) {
      write_out(s, static_cast<std::size_t>(n));
      return n;
    }
  }
  std::memcpy(pptr(), s, static_cast<std::size_t>(n));
  pbump(static_cast<int>(n));
  return n;
}

fd_streambuf::int_type fd_streambuf::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    sync();
    return traits_type::not_eof(c);
  }
  char byte = traits_type::to_char_type(c);
  xsputn(&byte, 1);
  return c;
}

fd_streambuf::pos_type fd_streambuf::seekoff(off_type off,
                                             std::ios_base::seekdir dir,
                                             std::ios_base::openmode which) {
  const pos_type failed(off_type(-1));
  if (dir != std::ios_base::cur || which != std::ios_base::in) return failed;
  // The descriptor stands past what the buffer still holds.
  long long at = seek_from_here(fd_, off - (egptr() - gptr()));
  if (at < 0) return failed;
  setg(buffer_, buffer_, buffer_);
  return pos_type(static_cast<off_type>(at));
}
