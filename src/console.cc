#include "console.h"

#include <charconv>
#include <cstring>

namespace {

constexpr int end_of_input = -1;

console_input nowhere_in;
console_output nowhere_out;
console_input* console_in = &nowhere_in;
console_output* console_out = &nowhere_out;

// Bytes taken from the input but not yet read by the game: the only copy.
// Scanning them here rather than asking the input byte by byte keeps the
// reads fast. Aligned, and always filled whole from its start, so that a file
// opened for direct reads, which takes only aligned blocks, reads too.
struct input_buffer {
  alignas(4096) char bytes[1 << 16];
  std::size_t next = 0;    // where the game reads on
  std::size_t filled = 0;  // how many bytes the last fill took
  bool ended = false;      // the input has ended, for good
  // A score token was left before its end.
  bool in_token = false;
};

input_buffer pending;

// Written but not yet flushed: a prompt goes out in one write.
struct output_buffer {
  char bytes[1 << 12];
  std::size_t size = 0;
};

output_buffer unflushed;

// Set once the output's reader has gone: writes are dropped, and reads find
// the end of input without a look at the input, so the game runs out its
// turns at once.
bool output_ended = false;

void put(const char* bytes, std::size_t size) {
  if (output_ended) return;
  console_out->write(bytes, size);
  output_ended = console_out->reader_gone;
}

void flush() {
  if (unflushed.size == 0) return;
  put(unflushed.bytes, unflushed.size);
  unflushed.size = 0;
}

// Takes what the input has ready, waiting only when it has nothing. The end,
// once found, stays: a terminal gives it once for each Ctrl-D.
bool fill() {
  if (pending.ended) return false;
  pending.next = 0;
  pending.filled = console_in->read(pending.bytes, sizeof pending.bytes);
  if (pending.filled == 0) pending.ended = true;
  return !pending.ended;
}

bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// 0 to 255, whether char is signed or not.
int byte_value(char c) { return static_cast<unsigned char>(c); }

// The same on every platform, whether char is signed or not.
int signed_byte(int c) { return c < 128 ? c : c - 256; }

// Takes bytes while take(byte) says so; returns the first byte it refuses,
// left unread, or end_of_input.
template <typename Take>
int take_while(Take take) {
  for (;;) {
    const char* at = pending.bytes + pending.next;
    const char* end = pending.bytes + pending.filled;
    while (at != end && take(byte_value(*at))) ++at;
    pending.next = static_cast<std::size_t>(at - pending.bytes);
    if (at != end) return byte_value(*at);
    if (!fill()) return end_of_input;
  }
}

// The next byte, left unread, or end_of_input.
int peek_byte() {
  return take_while([](int) { return false; });
}

void skip_byte() { ++pending.next; }

void skip_rest_of_token() {
  take_while([](int c) { return !is_space(c); });
  pending.in_token = false;
}

// What every read does first: flushes, so that the prompt is out before its
// answer is awaited, then finishes what the last score token left. False
// once the output's reader has gone: the input then counts as ended, and
// what the game has not used stays unread.
bool flush_and_finish_token() {
  flush();
  if (output_ended) return false;
  if (pending.in_token) skip_rest_of_token();
  return true;
}

// What a read of an entry does first: flush_and_finish_token, then skips
// whitespace and returns the entry's first byte, unread, or end_of_input.
int skip_to_entry() {
  if (!flush_and_finish_token()) return end_of_input;
  return take_while(is_space);
}

}  // namespace

void console_attach(console_input& in, console_output& out) {
  console_in = &in;
  console_out = &out;
  pending.next = 0;
  pending.filled = 0;
  pending.ended = false;
  pending.in_token = false;
  unflushed.size = 0;
  output_ended = false;
}

void console_detach() {
  flush();
  // Finishing a token cannot wait on an input that takes bytes back: it is a
  // file.
  if (console_in->give_back(0)) {
    if (pending.in_token) skip_rest_of_token();
    console_in->give_back(pending.filled - pending.next);
  }
  console_attach(nowhere_in, nowhere_out);
}

void write_bytes(const char* bytes, std::size_t size) {
  if (size > sizeof unflushed.bytes - unflushed.size) {
    flush();
    if (size > sizeof unflushed.bytes) {
      put(bytes, size);
      return;
    }
  }
  std::memcpy(unflushed.bytes + unflushed.size, bytes, size);
  unflushed.size += size;
}

void write_number(int n) {
  char digits[16];
  std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, n);
  write_bytes(digits, static_cast<std::size_t>(end.ptr - digits));
}

bool read_byte(char& c) {
  int byte = flush_and_finish_token() ? peek_byte() : end_of_input;
  if (byte == end_of_input) {
    c = '\0';
    return false;
  }
  skip_byte();
  c = static_cast<char>(byte);
  return true;
}

void read_integer(int& n, read_result& result) {
  n = 0;
  int c = skip_to_entry();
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
  if (skip_to_entry() == end_of_input) return;
  for (int place = 1; place <= 3; ++place) {
    int c = peek_byte();
    if (c == end_of_input || is_space(c)) return;
    skip_byte();
    if (place == 1) first = signed_byte(c);
    if (place == 3) third = signed_byte(c);
  }
  pending.in_token = true;
}
