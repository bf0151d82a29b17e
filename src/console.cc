#include "console.h"

#include <algorithm>
#include <charconv>
#include <iostream>

namespace {

using traits = std::streambuf::traits_type;
constexpr int end_of_input = traits::eof();

std::streambuf*& console_in() {
  static std::streambuf* in = std::cin.rdbuf();
  return in;
}

std::streambuf*& console_out() {
  static std::streambuf* out = std::cout.rdbuf();
  return out;
}

// Bytes taken from the input but not yet read by the game. Scanning them here
// rather than byte by byte through the stream buffer keeps the reads fast.
struct pending_input {
  char bytes[1 << 16];
  std::size_t next = 0;
  std::size_t end = 0;
  bool failed = false;
};

pending_input& pending() {
  static pending_input input;
  return input;
}

// Takes what the input has ready, waiting only when it has nothing. A stream
// buffer may throw on a read error, as a closed standard input gives; the
// game takes that, and every read after it, as the end of input.
bool fill() {
  pending_input& p = pending();
  if (p.failed) return false;
  try {
    std::streambuf& in = *console_in();
    if (in.sgetc() == end_of_input) return false;
    std::streamsize ready = std::min<std::streamsize>(
        in.in_avail(), static_cast<std::streamsize>(sizeof p.bytes));
    p.next = 0;
    p.end = static_cast<std::size_t>(in.sgetn(p.bytes, ready));
    return p.end > 0;
  } catch (...) {
    p.failed = true;
    return false;
  }
}

bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Takes bytes while take(byte) says so; returns the first byte it refuses,
// left unread, or end_of_input.
template <typename Take>
int take_while(Take take) {
  pending_input& p = pending();
  for (;;) {
    const char* at = p.bytes + p.next;
    const char* end = p.bytes + p.end;
    while (at != end && take(traits::to_int_type(*at))) ++at;
    p.next = static_cast<std::size_t>(at - p.bytes);
    if (at != end) return traits::to_int_type(*at);
    if (!fill()) return end_of_input;
  }
}

// The next byte, left unread, or end_of_input.
int peek_byte() {
  return take_while([](int) { return false; });
}

void skip_byte() { ++pending().next; }

// The same on every platform, whether char is signed or not.
int signed_byte(int c) { return c < 128 ? c : c - 256; }

// Flushes, then skips whitespace and returns the first other byte, unread.
int start_read() {
  console_out()->pubsync();
  return take_while(is_space);
}

}  // namespace

void console_attach(std::streambuf& in, std::streambuf& out) {
  console_in() = &in;
  console_out() = &out;
  pending() = pending_input();
}

void write_text(const char* text) {
  console_out()->sputn(text, traits::length(text));
}

void write_number(int n) {
  char digits[16];
  std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, n);
  console_out()->sputn(digits, end.ptr - digits);
}

bool read_byte(char& c) {
  console_out()->pubsync();
  int byte = peek_byte();
  if (byte == end_of_input) {
    c = '\0';
    return false;
  }
  skip_byte();
  c = traits::to_char_type(byte);
  return true;
}

void read_integer(int& n, read_result& result) {
  n = 0;
  int c = start_read();
  bool negative = c == '-';
  if (c == '-' || c == '+') {
    skip_byte();
    c = peek_byte();
  }
  if (c == end_of_input) {
    result = read_result::end_of_input;
    return;
  }
  if (!is_digit(c)) {
    result = read_result::no_digits;
    return;
  }
  // The last three digits, shifted along as each digit comes.
  int hundreds = 0;
  int tens = 0;
  int ones = 0;
  bool higher = false;
  take_while([&](int digit) {
    if (!is_digit(digit)) return false;
    higher = higher || hundreds != 0;
    hundreds = tens;
    tens = ones;
    ones = digit - '0';
    return true;
  });
  n = 100 * hundreds + 10 * tens + ones + (higher ? 1000 : 0);
  if (negative) n = -n;
  result = read_result::number;
}

void read_token(int& first, int& third) {
  first = 0;
  third = 0;
  int place = 0;
  start_read();
  take_while([&](int c) {
    if (is_space(c) || ++place > 3) return false;
    if (place == 1) first = signed_byte(c);
    if (place == 3) third = signed_byte(c);
    return true;
  });
  take_while([](int c) { return !is_space(c); });
}
