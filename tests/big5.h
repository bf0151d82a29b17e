#ifndef ABGAME_BIG5_H
#define ABGAME_BIG5_H

#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

// Converts between the game's Big5 and the UTF-8 the tests are written in;
// a byte that does not convert turns the whole result into "<not CODE>".
// A machine whose iconv lacks either encoding fails the test that asked,
// saying so, rather than comparing against nothing.
#ifdef EMULATOR
// Under emulation the target's C library finds none of its iconv modules,
// which Debian's cross libraries do not carry: the iconv program of the
// machine running the emulator converts, a program of its own processor.
// Each text is converted once: a conversion is a process started.
inline std::string run_iconv(const std::string& text, const char* from,
                             const char* to) {
  char path[] = "abgame_convert_XXXXXX";
  int input = mkstemp(path);
  unlink(path);
  int output[2];
  if (input < 0 || pipe(output) != 0 ||
      write(input, text.data(), text.size()) !=
          static_cast<ssize_t>(text.size()) ||
      lseek(input, 0, SEEK_SET) != 0) {
    ADD_FAILURE() << "no file or pipe for iconv: " << std::strerror(errno);
    return "<no iconv>";
  }
  pid_t pid = fork();
  if (pid == 0) {
    dup2(input, 0);
    dup2(output[1], 1);
    close(input);
    close(output[0]);
    close(output[1]);
    execlp("iconv", "iconv", "-f", from, "-t", to, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(input);
  close(output[1]);
  std::string out;
  char buffer[4096];
  ssize_t got;
  while ((got = read(output[0], buffer, sizeof buffer)) > 0)
    out.append(buffer, static_cast<std::size_t>(got));
  close(output[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) {
    ADD_FAILURE() << "no iconv program to convert from " << from << " to "
                  << to;
    return std::string("<no iconv from ") + from + " to " + to + ">";
  }
  if (WEXITSTATUS(status) != 0) return std::string("<not ") + from + ">";
  return out;
}

inline std::string convert(const std::string& text, const char* from,
                           const char* to) {
  static std::map<std::string, std::string> converted;
  const std::string key = std::string(from) + '\0' + to + '\0' + text;
  auto found = converted.find(key);
  if (found == converted.end())
    found = converted.emplace(key, run_iconv(text, from, to)).first;
  return found->second;
}
#else
inline std::string convert(const std::string& text, const char* from,
                           const char* to) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv cannot convert from " << from << " to " << to
                  << ": " << std::strerror(errno);
    return std::string("<no iconv from ") + from + " to " + to + ">";
  }
  std::string out(text.size() * 4 + 16, '\0');
  char* in_ptr = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char* out_ptr = &out[0];
  std::size_t out_left = out.size();
  std::size_t done = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1))
    return std::string("<not ") + from + ">";
  out.resize(out.size() - out_left);
  return out;
}
#endif

inline std::string big5(const std::string& utf8) {
  return convert(utf8, "UTF-8", "BIG5");
}

inline std::string utf8(const std::string& big5_text) {
  return convert(big5_text, "BIG5", "UTF-8");
}

#endif
