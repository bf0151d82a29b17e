#ifndef ABGAME_TEST_CONSOLE_H
#define ABGAME_TEST_CONSOLE_H

#include <iconv.h>

#include <cstddef>
#include <string>

#include "answer.h"
#include "console.h"
#include "dialogue.h"
#include "random.h"
#include "text_console.h"


// Converts between the game's Big5 and the UTF-8 the tests are written in;
// a byte that does not convert turns the whole result into "<not CODE>".
inline std::string convert(const std::string& text, const char* from,
                           const char* to) {
  iconv_t cd = iconv_open(to, from);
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

// What the console's next reads see, byte by byte, up to the end of input.
inline std::string rest_of_input() {
  std::string rest;
  for (char c; read_byte(c);) rest += c;
  return rest;
}

// The console reads input and writes into output for the life of the object.
struct scripted_console {
  text_input input;
  text_output output;

  explicit scripted_console(const std::string& typed) : input(typed) {
    console_attach(input, output);
  }
  ~scripted_console() { console_detach(); }

  // Detaching flushes, and hands back to the input whatever the console held
  // of it, so attaching again goes on where the game was.
  std::string written() {
    console_detach();
    console_attach(input, output);
    return utf8(output.written);
  }
  std::string unread() { return rest_of_input(); }
};

// Seeds the generator and returns the number the computer will draw first.
inline int number_for_seed(std::uint32_t seed) {
  int ones, tens, hundreds;
  seed_random(seed);
  new_answer(ones, tens, hundreds);
  seed_random(seed);
  return 100 * hundreds + 10 * tens + ones;
}

// A guess that scores 0a0b against number.
inline std::string guess_missing(int number) {
  std::string digits = std::to_string(number);
  char d = '1';
  while (digits.find(d) != std::string::npos) ++d;
  return std::string(3, d);
}

#endif
