#include "console.h"

#include <algorithm>
#include <charconv>

namespace {

using traits = std::streambuf::traits_type;
constexpr int end_of_input = traits::eof();

// Reads as an ended input and takes every write without keeping it.
std::streambuf& nowhere() {
  static struct : std::streambuf {
  } buffer;
  return buffer;
}

std::streambuf*& console_in() {
  static std::streambuf* in = &nowhere();
  return in;
}

std::streambuf*& console_out() {
  static std::streambuf* out = &nowhere();
  return out;
}

// Bytes taken from the input but not yet read by the game. Scanning them here
// rather than byte by byte through the stream buffer keeps the reads fast.
struct pending_input {
  char bytes[1 << 16];
  std::size_t next = 0;
  std::size_t end = 0;
  bool ended = false;
  // A score token was left before its end.
  bool in_token = false;
};

pending_input& pending() {
  static pending_input input;
  return input;
}

// Takes what the input has ready, waiting only when it has nothing. The end,
// once found, stays: a terminal gives it once for each Ctrl-D.
bool fill() {
  pending_input& p = pending();
  if (p.ended) return false;
  std::streambuf& in = *console_in();
  if (in.sgetc() == end_of_input) {
    p.ended = true;
    return false;
  }
  // A stream buffer without a buffer of its own has one byte ready at least.
  std::streamsize ready = std::clamp<std::streamsize>(
      in.in_avail(), 1, static_cast<std::streamsize>(sizeof p.bytes));
  p.next = 0;
  p.end = static_cast<std::size_t>(in.sgetn(p.bytes, ready));
  return p.end > 0;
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

void skip_rest_of_token() {
  take_while([](int c) { return !is_space(c); });
  pending().in_token = false;
}

// Flushes, so that the prompt is out before its answer is awaited, then
// finishes what the last score token left.
void begin_read() {
  console_out()->pubsync();
  if (pending().in_token) skip_rest_of_token();
}

// Begins a read, then skips whitespace and returns the first other byte,
// unread.
int start_read() {
  begin_read();
  return take_while(is_space);
}

}  // namespace

void console_attach(std::streambuf& in, std::streambuf& out) {
  console_in() = &in;
  console_out() = &out;
  pending_input& p = pending();
  p.next = 0;
  p.end = 0;
  p.ended = false;
  p.in_token = false;
}

void console_detach() {
  const std::streambuf::pos_type cannot_seek(std::streambuf::off_type(-1));
  std::streambuf& in = *console_in();
  pending_input& p = pending();
  // Finishing a token cannot wait on an input that seeks: it is a file.
  if (in.pubseekoff(0, std::ios_base::cur, std::ios_base::in) != cannot_seek) {
    if (p.in_token) skip_rest_of_token();
    in.pubseekoff(-static_cast<std::streambuf::off_type>(p.end - p.next),
                  std::ios_base::cur, std::ios_base::in);
  }
  console_out()->pubsync();
  console_attach(nowhere(), nowhere());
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
  begin_read();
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
  start_read();
  for (int place = 1; place <= 3; ++place) {
    int c = peek_byte();
    if (c == end_of_input || is_space(c)) return;
    skip_byte();
    if (place == 1) first = signed_byte(c);
    if (place == 3) third = signed_byte(c);
  }
  pending().in_token = true;
}
