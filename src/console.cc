#include "console.h"

#include <charconv>
#include <iostream>

namespace {

using traits = std::streambuf::traits_type;

std::streambuf*& console_in() {
  static std::streambuf* in = std::cin.rdbuf();
  return in;
}

std::streambuf*& console_out() {
  static std::streambuf* out = std::cout.rdbuf();
  return out;
}

// A stream buffer may throw on a read error, as a closed standard input
// gives; the game takes that, and every read after it, as the end of input.
bool& input_failed() {
  static bool failed = false;
  return failed;
}

int peek_byte() {
  if (input_failed()) return traits::eof();
  try {
    return console_in()->sgetc();
  } catch (...) {
    input_failed() = true;
    return traits::eof();
  }
}

// Takes the byte it was shown and shows the next one.
int next_byte() {
  if (input_failed()) return traits::eof();
  try {
    return console_in()->snextc();
  } catch (...) {
    input_failed() = true;
    return traits::eof();
  }
}

// Takes one byte without waiting for the one after it.
int take_byte() {
  if (input_failed()) return traits::eof();
  try {
    return console_in()->sbumpc();
  } catch (...) {
    input_failed() = true;
    return traits::eof();
  }
}

bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// The same on every platform, whether char is signed or not.
int signed_byte(int c) { return c < 128 ? c : c - 256; }

// Flushes, then skips whitespace and returns the first other byte, unread.
int start_read() {
  console_out()->pubsync();
  int c = peek_byte();
  while (is_space(c)) c = next_byte();
  return c;
}

}  // namespace

void console_attach(std::streambuf& in, std::streambuf& out) {
  console_in() = &in;
  console_out() = &out;
  input_failed() = false;
}

void write_text(const char* text) {
  std::streamsize length = traits::length(text);
  console_out()->sputn(text, length);
}

void write_number(int n) {
  char digits[16];
  std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, n);
  console_out()->sputn(digits, end.ptr - digits);
}

void read_char(char& c) {
  console_out()->pubsync();
  int byte = take_byte();
  c = byte == traits::eof() ? '\0' : traits::to_char_type(byte);
}

void read_integer(int& n, read_result& result) {
  n = 0;
  int c = start_read();
  bool negative = c == '-';
  if (c == '-' || c == '+') c = next_byte();
  if (c == traits::eof()) {
    result = read_result::end_of_input;
    return;
  }
  if (!is_digit(c)) {
    result = read_result::no_digits;
    return;
  }
  int last_three = 0;
  bool higher = false;
  do {
    higher = higher || last_three >= 100;
    last_three = last_three % 100 * 10 + (c - '0');
    c = next_byte();
  } while (is_digit(c));
  n = higher ? 1000 + last_three : last_three;
  if (negative) n = -n;
  result = read_result::number;
}

void read_token(int& first, int& third) {
  first = 0;
  third = 0;
  int c = start_read();
  for (int place = 1; place <= 3 && c != traits::eof() && !is_space(c);
       ++place) {
    if (place == 1) first = signed_byte(c);
    if (place == 3) third = signed_byte(c);
    c = next_byte();
  }
  while (c != traits::eof() && !is_space(c)) c = next_byte();
}
