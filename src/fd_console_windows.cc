#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "fd_console.h"
#include "fd_platform.h"
#include "texts.h"

namespace {

// The game's texts are Big5, the Traditional Chinese code page.
constexpr UINT big5_code_page = 950;

HANDLE handle_of(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool is_console(HANDLE handle) {
  DWORD mode;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

bool is_regular_file(int fd) {
  struct _stat64 status;
  return _fstat64(fd, &status) == 0 && (status.st_mode & _S_IFREG) != 0;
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

// A Windows console decodes bytes with its own code page, which is rarely
// Big5, so the game's text goes to it in UTF-16 instead; its code pages,
// modes and font stay as they are. Whole characters only, with CRLF line
// ends as text mode gives them: the first byte of a character split between
// two writes waits for its second.
struct utf16_console : console_output {
  void write(const char* bytes, std::size_t size) override {
    char chunk[1024];
    std::size_t used = 0;
    for (std::size_t i = 0; i < size; ++i) {
      char c = bytes[i];
      if (holding_lead) {
        chunk[used++] = lead;
        chunk[used++] = c;
        holding_lead = false;
      } else if (IsDBCSLeadByteEx(big5_code_page, static_cast<BYTE>(c))) {
        lead = c;
        holding_lead = true;
      } else {
        if (c == '\n') chunk[used++] = '\r';
        chunk[used++] = c;
      }
      if (used > sizeof chunk - 2) {
        write_wide(handle, chunk, used);
        used = 0;
      }
    }
    write_wide(handle, chunk, used);
  }

  // A character whose second byte never came, written as it is.
  void write_held_lead() {
    if (!holding_lead) return;
    holding_lead = false;
    write_wide(handle, &lead, 1);
  }

  HANDLE handle = INVALID_HANDLE_VALUE;
  char lead = 0;
  bool holding_lead = false;
};

// A process has one console at most, whatever descriptors show it.
utf16_console& the_console() {
  static utf16_console console;
  return console;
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
  CONSOLE_SCREEN_BUFFER_INFO buffer;
  if (GetConsoleScreenBufferInfo(output, &buffer) &&
      buffer.dwCursorPosition.X != 0)
    out.write("\n", 1);
  out.write(text_press_enter, sizeof text_press_enter - 1);
  wait_for_enter(input);
}

}  // namespace

namespace fd_platform {

// A console stays in the C runtime's text mode, which turns CRLF into LF and
// ends the input at Ctrl-Z. A pipe or a file would lose to it a lone CR, which
// waits for the byte after it, a 0x1A and its offsets, so it is read raw.
bool open_input(int fd) {
  if (_isatty(fd)) return false;
  _setmode(fd, _O_BINARY);
  return is_regular_file(fd);
}

// A broken pipe fails a write without a signal. Without the Big5 code page a
// console gets the bytes as they are.
console_output* open_output(int fd) {
  HANDLE handle = handle_of(fd);
  if (!is_console(handle) || !IsValidCodePage(big5_code_page)) return nullptr;
  the_console().handle = handle;
  return &the_console();
}

long read_some(int fd, char* bytes, std::size_t size) {
  return _read(fd, bytes, static_cast<unsigned>(size));
}

// A pipe or a file keeps text mode, and so CRLF line ends, as Windows
// programs read them. The system's error is cleared first, as the C runtime
// can fail a write without asking the system, which would leave an older
// error to be read.
long write_some(int fd, const char* bytes, std::size_t size) {
  SetLastError(ERROR_SUCCESS);
  return _write(fd, bytes, static_cast<unsigned>(size));
}

// Windows descriptors do not block or get interrupted this way.
bool wait_until_ready(int, bool) { return false; }

bool seek_back(int fd, std::size_t count) {
  return _lseeki64(fd, -static_cast<long long>(count), SEEK_CUR) >= 0;
}

// A pipe whose reader has gone, as the C runtime or the system tells it:
// Windows says the pipe is being closed, wine that nothing is at its other end.
bool reader_has_gone() {
  DWORD error = GetLastError();
  return errno == EPIPE || error == ERROR_BROKEN_PIPE ||
         error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED;
}

}  // namespace fd_platform

void finish_console(fd_input& in, fd_output& out) {
  if (out.screen == &the_console()) the_console().write_held_lead();
  keep_console_open(in, out);
}
