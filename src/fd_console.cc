#include "fd_console.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "texts.h"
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
// False for a console, true for all else.
bool read_raw_unless_console(int fd) {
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

// A pipe or a file keeps text mode, and so CRLF line ends, as Windows
// programs read them; a console is written apart (write_to_console). The
// system's error is cleared first, as the C runtime can fail a write without
// asking the system, which would leave an older error to be read.
long write_some(int fd, const char* bytes, std::size_t size) {
  SetLastError(ERROR_SUCCESS);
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

// The game's texts are Big5, the Traditional Chinese code page.
constexpr UINT big5_code_page = 950;

HANDLE handle_of(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool is_console(HANDLE handle) {
  DWORD mode;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// A console decodes bytes with its own code page, which is rarely Big5, so it
// is written in UTF-16 instead; its code pages, modes and font stay as they
// are. Without the Big5 code page the bytes go as they are.
void* wide_console(int fd) {
  HANDLE handle = handle_of(fd);
  if (!is_console(handle) || !IsValidCodePage(big5_code_page)) return nullptr;
  return handle;
}

void write_wide(HANDLE console, const char* big5, std::size_t size) {
  if (size == 0) return;
  wchar_t wide[1024];
  int count = MultiByteToWideChar(big5_code_page, 0, big5,
                                  static_cast<int>(size), wide, 1024);
  for (int done = 0; done < count;) {
    DWORD written = 0;
    if (!WriteConsoleW(console, wide + done, static_cast<DWORD>(count - done),
                       &written, nullptr) ||
        written == 0)
      return;
    done += static_cast<int>(written);
  }
}

// Whole characters only, with CRLF line ends as text mode gives them: the
// first byte of a character split between two writes waits for its second.
void write_to_console(fd_output& out, const char* bytes, std::size_t size) {
  char chunk[1024];
  std::size_t used = 0;
  for (std::size_t i = 0; i < size; ++i) {
    char c = bytes[i];
    if (out.holding_lead) {
      chunk[used++] = out.lead;
      chunk[used++] = c;
      out.holding_lead = false;
    } else if (IsDBCSLeadByteEx(big5_code_page, static_cast<BYTE>(c))) {
      out.lead = c;
      out.holding_lead = true;
    } else {
      if (c == '\n') chunk[used++] = '\r';
      chunk[used++] = c;
    }
    if (used > sizeof chunk - 2) {
      write_wide(static_cast<HANDLE>(out.console), chunk, used);
      used = 0;
    }
  }
  write_wide(static_cast<HANDLE>(out.console), chunk, used);
}

// Explorer gives a double-clicked game a console of its own, which closes
// when the game exits; a shell's console is shared with the shell.
bool has_console_to_itself(HANDLE input, HANDLE output) {
  DWORD processes[2];
  return is_console(input) && is_console(output) &&
         GetConsoleProcessList(processes, 2) == 1;
}

// Key presses, not lines, and only those after the line that asks for them:
// what is left of a line typed earlier, or a key pressed twice, does not count.
void wait_for_enter(HANDLE input) {
  FlushConsoleInputBuffer(input);
  INPUT_RECORD record;
  DWORD got = 0;
  while (ReadConsoleInputW(input, &record, 1, &got) && got == 1) {
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    if (record.EventType == KEY_EVENT && key.bKeyDown &&
        key.wVirtualKeyCode == VK_RETURN)
      return;
  }
}

void keep_console_open(fd_input& in, fd_output& out) {
  HANDLE input = handle_of(in.fd);
  HANDLE output = handle_of(out.fd);
  if (!has_console_to_itself(input, output)) return;
  CONSOLE_SCREEN_BUFFER_INFO screen;
  if (GetConsoleScreenBufferInfo(output, &screen) &&
      screen.dwCursorPosition.X != 0)
    out.write("\n", 1);
  out.write(text_press_enter, sizeof text_press_enter - 1);
  wait_for_enter(input);
}

void finish_output(fd_output& out) {
  if (!out.holding_lead) return;
  out.holding_lead = false;
  write_wide(static_cast<HANDLE>(out.console), &out.lead, 1);
}

#else

// Every descriptor reads raw.
bool read_raw_unless_console(int) { return true; }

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

void* wide_console(int) { return nullptr; }

void write_to_console(fd_output&, const char*, std::size_t) {}

void keep_console_open(fd_input&, fd_output&) {}

void finish_output(fd_output&) {}

#endif

}  // namespace

fd_input::fd_input(int fd)
    : fd(fd), is_file(read_raw_unless_console(fd) && is_regular_file(fd)) {}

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

fd_output::fd_output(int fd)
    : fd(fd), console(wide_console(fd)), lead(0), holding_lead(false) {
  ignore_file_size_limit();
  ignore_broken_pipe();
}

void fd_output::write(const char* bytes, std::size_t size) {
  if (console != nullptr) {
    write_to_console(*this, bytes, size);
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

void finish_console(fd_input& in, fd_output& out) {
  finish_output(out);
  keep_console_open(in, out);
}
