// Runs a Windows program in a pseudo console, as a player's console window
// would run it, and tells what the console showed. Built by the MinGW build
// only, for the checks under wine.
//
//   console_screen screen CODE_PAGE PROGRAM [ARGUMENT...]
//     Plays PROGRAM in a console whose input and output code pages are
//     CODE_PAGE, its standard input this one's and its standard output the
//     console. Once it has ended, prints the console's rows in UTF-8, trailing
//     spaces left out, up to the cursor's row, then the line
//     "code pages: INPUT OUTPUT" as the console has them after the game.
//
//   console_screen WHERE KEYS PROGRAM [ARGUMENT...]
//     Starts PROGRAM with the console as its input and output, alone in it
//     (WHERE alone) or sharing it with this program, as with a shell
//     (shared); or alone with this program's standard input as its input
//     (alone-input-pipe) or a pipe as its output (alone-output-pipe). Types
//     KEYS at the console (\r for Enter, ^Z for Ctrl-Z), and prints "exited"
//     once it ends, "did not end" if it is still running after a while, or
//     "waits for Enter" when its output shows the word Enter and it is still
//     running a second later. Then it prints the console's last two rows, up
//     to the cursor's, presses a letter, lets go of Enter without pressing
//     it and sends a mouse event, and prints "waits on after other keys" if
//     it is still running a second later; then "exited after Enter" once
//     Enter ends it, or "asked for Enter but exited".

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Large enough that no line of a game wraps and no game scrolls.
constexpr SHORT columns = 200;
constexpr SHORT rows = 400;

constexpr DWORD pseudo_console_attribute = 0x00020016;
constexpr DWORD game_timeout_ms = 20000;

using create_pseudo_console_call = HRESULT(WINAPI*)(COORD, HANDLE, HANDLE,
                                                    DWORD, void**);
using close_pseudo_console_call = void(WINAPI*)(void*);

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "console_screen: %s (error %lu)\n", what,
               GetLastError());
  std::exit(1);
}

void print(const std::string& text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(),
            static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string quoted(int argc, char** argv, int first) {
  std::string line;
  for (int i = first; i < argc; ++i) {
    if (!line.empty()) line += ' ';
    line += '"';
    line += argv[i];
    line += '"';
  }
  return line;
}

std::wstring wide(const std::string& text) {
  std::wstring out(text.size(), L'\0');
  int size =
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                          &out[0], static_cast<int>(out.size()));
  out.resize(static_cast<std::size_t>(size));
  return out;
}

std::string utf8(const wchar_t* text, int size) {
  std::string out(static_cast<std::size_t>(size) * 4, '\0');
  int got = WideCharToMultiByte(CP_UTF8, 0, text, size, &out[0],
                                static_cast<int>(out.size()), nullptr, nullptr);
  out.resize(static_cast<std::size_t>(got));
  return out;
}

HANDLE inheritable(HANDLE handle) {
  SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return handle;
}

HANDLE open_console(const wchar_t* name) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE handle = CreateFileW(name, GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) fail("cannot open the console");
  return handle;
}

// Starts command; with null handles, it takes the console's own rather than
// this program's.
HANDLE start(const std::string& command, HANDLE std_in, HANDLE std_out,
             void* pseudo_console) {
  STARTUPINFOEXW startup = {};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = std_in;
  startup.StartupInfo.hStdOutput = std_out;
  startup.StartupInfo.hStdError = std_out;
  char attributes[256];
  DWORD flags = 0;
  if (pseudo_console != nullptr) {
    SIZE_T size = sizeof attributes;
    startup.lpAttributeList =
        reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes);
    if (!InitializeProcThreadAttributeList(startup.lpAttributeList, 1, 0,
                                           &size) ||
        !UpdateProcThreadAttribute(startup.lpAttributeList, 0,
                                   pseudo_console_attribute, pseudo_console,
                                   sizeof pseudo_console, nullptr, nullptr))
      fail("cannot ask for the pseudo console");
    flags = EXTENDED_STARTUPINFO_PRESENT;
  }
  std::wstring line = wide(command);
  PROCESS_INFORMATION process;
  if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, flags, nullptr,
                      nullptr, &startup.StartupInfo, &process))
    fail("cannot start the program");
  CloseHandle(process.hThread);
  return process.hProcess;
}

// What the pseudo console sends to its terminal, or the program to a pipe,
// kept for the word Enter.
struct kept_output {
  HANDLE pipe;
  CRITICAL_SECTION lock;
  std::string text;
};

DWORD WINAPI keep_output(void* parameter) {
  kept_output& out = *static_cast<kept_output*>(parameter);
  char bytes[4096];
  DWORD got = 0;
  while (ReadFile(out.pipe, bytes, sizeof bytes, &got, nullptr) && got > 0) {
    EnterCriticalSection(&out.lock);
    out.text.append(bytes, got);
    LeaveCriticalSection(&out.lock);
  }
  return 0;
}

void start_keeping(kept_output& out, HANDLE pipe) {
  out.pipe = pipe;
  InitializeCriticalSection(&out.lock);
  CreateThread(nullptr, 0, keep_output, &out, 0, nullptr);
}

bool shows(kept_output& out, const char* word) {
  EnterCriticalSection(&out.lock);
  bool shown = out.text.find(word) != std::string::npos;
  LeaveCriticalSection(&out.lock);
  return shown;
}

void type(HANDLE keyboard, const std::string& keys) {
  DWORD written = 0;
  if (!WriteFile(keyboard, keys.data(), static_cast<DWORD>(keys.size()),
                 &written, nullptr))
    fail("cannot type");
}

std::string keys_of(const char* script) {
  std::string keys;
  for (const char* c = script; *c != '\0'; ++c) {
    if (c[0] == '\\' && c[1] == 'r') {
      keys += '\r';
      ++c;
    } else if (c[0] == '\\' && c[1] == 'n') {
      keys += '\n';
      ++c;
    } else if (c[0] == '^' && c[1] == 'Z') {
      keys += '\x1a';
      ++c;
    } else {
      keys += *c;
    }
  }
  return keys;
}

// Inside the pseudo console: the screen check's game and its screen.
int play_screen(UINT code_page, const std::string& command) {
  if (!SetConsoleCP(code_page) || !SetConsoleOutputCP(code_page))
    fail("cannot set the code page");
  HANDLE screen = open_console(L"CONOUT$");
  HANDLE game = start(command, inheritable(GetStdHandle(STD_INPUT_HANDLE)),
                      screen, nullptr);
  if (WaitForSingleObject(game, game_timeout_ms) != WAIT_OBJECT_0) {
    TerminateProcess(game, 1);
    fail("the program did not end");
  }
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(screen, &info)) fail("no screen");
  for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
    wchar_t cells[columns];
    DWORD got = 0;
    COORD at = {0, row};
    if (!ReadConsoleOutputCharacterW(screen, cells, columns, at, &got))
      fail("cannot read the screen");
    while (got > 0 && cells[got - 1] == L' ') --got;
    print(utf8(cells, static_cast<int>(got)) + "\n");
  }
  print("code pages: " + std::to_string(GetConsoleCP()) + " " +
        std::to_string(GetConsoleOutputCP()) + "\n");
  return 0;
}

// Inside the pseudo console: the game on the console, shared with this
// program until it ends, or left alone in it. Alone, its process number is
// the exit status, for the program outside to wait on.
int start_on_console(const std::string& where, const std::string& command) {
  HANDLE input = where == "alone-input-pipe"
                     ? inheritable(GetStdHandle(STD_INPUT_HANDLE))
                     : open_console(L"CONIN$");
  HANDLE output = where == "alone-output-pipe"
                      ? inheritable(GetStdHandle(STD_OUTPUT_HANDLE))
                      : open_console(L"CONOUT$");
  HANDLE game = start(command, input, output, nullptr);
  if (where != "shared") {
    FreeConsole();
    return static_cast<int>(GetProcessId(game));
  }
  if (WaitForSingleObject(game, game_timeout_ms) == WAIT_OBJECT_0) return 0;
  TerminateProcess(game, 1);
  return 1;
}

INPUT_RECORD key(WORD virtual_key, wchar_t c, bool down) {
  INPUT_RECORD record = {};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = virtual_key;
  record.Event.KeyEvent.uChar.UnicodeChar = c;
  return record;
}

// From outside the console of the game waiting for Enter: its last two rows,
// up to the cursor's, then keys that are not an Enter pressed: a letter, an
// Enter let go, and a mouse event whose fields, read as a key's, would be an
// Enter pressed.
std::string look_and_press_other_keys(DWORD game) {
  // Attaching to a console makes it the standard handles; this program's
  // own are its pipes, kept for after.
  HANDLE std_in = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE std_out = GetStdHandle(STD_OUTPUT_HANDLE);
  FreeConsole();
  if (!AttachConsole(game)) fail("cannot attach to the game's console");
  HANDLE screen = open_console(L"CONOUT$");
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(screen, &info)) fail("no screen");
  std::string rows_shown;
  for (SHORT row = static_cast<SHORT>(info.dwCursorPosition.Y - 1);
       row <= info.dwCursorPosition.Y; ++row) {
    wchar_t cells[columns];
    DWORD got = 0;
    if (!ReadConsoleOutputCharacterW(screen, cells, columns, {0, row}, &got))
      fail("cannot read the screen");
    while (got > 0 && cells[got - 1] == L' ') --got;
    rows_shown += utf8(cells, static_cast<int>(got)) + "\n";
  }
  INPUT_RECORD records[4] = {key('X', L'x', true), key('X', L'x', false),
                             key(VK_RETURN, L'\r', false)};
  records[3].EventType = MOUSE_EVENT;
  records[3].Event.MouseEvent.dwMousePosition = {1, 0};
  records[3].Event.MouseEvent.dwButtonState = VK_RETURN << 16 | 1;
  DWORD written = 0;
  if (!WriteConsoleInputW(open_console(L"CONIN$"), records, 4, &written) ||
      written != 4)
    fail("cannot press keys");
  FreeConsole();
  SetStdHandle(STD_INPUT_HANDLE, std_in);
  SetStdHandle(STD_OUTPUT_HANDLE, std_out);
  return rows_shown;
}

int run_in_pseudo_console(const std::string& mode, const char* keys,
                          const std::string& command) {
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  auto create_pseudo_console = reinterpret_cast<create_pseudo_console_call>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "CreatePseudoConsole")));
  auto close_pseudo_console = reinterpret_cast<close_pseudo_console_call>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "ClosePseudoConsole")));
  if (create_pseudo_console == nullptr || close_pseudo_console == nullptr)
    fail("no pseudo consoles here");
  HANDLE keyboard_end, keyboard, terminal, terminal_end;
  if (!CreatePipe(&keyboard_end, &keyboard, nullptr, 0) ||
      !CreatePipe(&terminal, &terminal_end, nullptr, 0))
    fail("no pipe");
  void* pseudo_console = nullptr;
  if (create_pseudo_console({columns, rows}, keyboard_end, terminal_end, 0,
                            &pseudo_console) != S_OK)
    fail("cannot make a pseudo console");
  kept_output shown;
  start_keeping(shown, terminal);

  std::string self(MAX_PATH, '\0');
  self.resize(GetModuleFileNameA(nullptr, &self[0], MAX_PATH));
  HANDLE process;
  kept_output piped;
  if (mode == "screen") {
    process =
        start("\"" + self + "\" inside-screen " + keys + " " + command,
              inheritable(GetStdHandle(STD_INPUT_HANDLE)),
              inheritable(GetStdHandle(STD_OUTPUT_HANDLE)), pseudo_console);
  } else {
    HANDLE pipe, pipe_end;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    if (!CreatePipe(&pipe, &pipe_end, &inherit, 0)) fail("no pipe");
    SetHandleInformation(pipe, HANDLE_FLAG_INHERIT, 0);
    start_keeping(piped, pipe);
    process = start("\"" + self + "\" inside " + mode + " " + command,
                    inheritable(GetStdHandle(STD_INPUT_HANDLE)), pipe_end,
                    pseudo_console);
    CloseHandle(pipe_end);
  }
  DWORD game = 0;
  if (mode != "screen" && mode != "shared") {
    if (WaitForSingleObject(process, game_timeout_ms) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process, &game))
      fail("the program was not started");
    process = OpenProcess(SYNCHRONIZE, FALSE, game);
    if (process == nullptr) fail("the program has gone");
  }
  DWORD status = 0;
  if (mode != "screen") {
    type(keyboard, keys_of(keys));
    DWORD waited = 0;
    while (WaitForSingleObject(process, 50) == WAIT_TIMEOUT &&
           !shows(shown, "Enter") && !shows(piped, "Enter")) {
      waited += 50;
      if (waited > game_timeout_ms) fail("neither ended nor asked for Enter");
    }
    bool asked = shows(shown, "Enter") || shows(piped, "Enter");
    if (WaitForSingleObject(process, 1000) == WAIT_OBJECT_0) {
      DWORD ended = 0;
      GetExitCodeProcess(process, &ended);
      print(asked                            ? "asked for Enter but exited\n"
            : mode == "shared" && ended != 0 ? "did not end\n"
                                             : "exited\n");
    } else {
      print("waits for Enter\n" + look_and_press_other_keys(game));
      if (WaitForSingleObject(process, 1000) == WAIT_TIMEOUT)
        print("waits on after other keys\n");
      type(keyboard, "\r");
      if (WaitForSingleObject(process, game_timeout_ms) != WAIT_OBJECT_0)
        fail("Enter did not end it");
      print("exited after Enter\n");
    }
  } else if (WaitForSingleObject(process, 2 * game_timeout_ms) !=
                 WAIT_OBJECT_0 ||
             !GetExitCodeProcess(process, &status)) {
    fail("lost the program");
  }
  close_pseudo_console(pseudo_console);
  return static_cast<int>(status);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs(
        "usage: console_screen screen CODE_PAGE PROGRAM [ARGUMENT...]\n"
        "       console_screen WHERE KEYS PROGRAM [ARGUMENT...]\n",
        stderr);
    return 2;
  }
  std::string mode = argv[1];
  std::string command = quoted(argc, argv, 3);
  if (mode == "inside-screen")
    return play_screen(static_cast<UINT>(std::atoi(argv[2])), command);
  if (mode == "inside") return start_on_console(argv[2], command);
  return run_in_pseudo_console(mode, argv[2], command);
}
