#ifndef ABGAME_BIG5_H
#define ABGAME_BIG5_H

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

// Converts between the game's Big5 and the UTF-8 the tests are written in;
// a byte that does not convert turns the whole result into "<not CODE>".
// A machine whose iconv lacks either encoding fails the test that asked,
// saying so, rather than comparing against nothing.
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

inline std::string big5(const std::string& utf8) {
  return convert(utf8, "UTF-8", "BIG5");
}

inline std::string utf8(const std::string& big5_text) {
  return convert(big5_text, "BIG5", "UTF-8");
}

#endif
