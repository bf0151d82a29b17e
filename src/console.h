#ifndef ABGAME_CONSOLE_H
#define ABGAME_CONSOLE_H

#include <cstddef>

// The game's only input and output. Reads keep nothing but what they return,
// so the game's memory stays flat however long a line the player types, and
// wait for no byte they do not need; whatever a read does not take stays
// unread for the next one. Every read first flushes what has been written, so
// a prompt is out before its answer is awaited. Once a read has found the end
// of input, every later read finds it at once, without asking the input again.
// Once the output's reader has gone, nothing more is written and the input
// counts as ended from there: no answer could follow a prompt nobody reads.

// Where the console's bytes come from: a descriptor, a page, a test's text.
// As it is, an input that has ended. Neither this nor console_output has a
// virtual destructor: it would bring operator delete, and with it the C++
// runtime library, into a game that links libc alone; nothing deletes a
// console through them.
struct console_input {
  // Reads into bytes what the input has, up to size, waiting only while it
  // has nothing; 0 means it has ended.
  virtual std::size_t read(char*, std::size_t) { return 0; }
  // Gives the last count bytes read back to the input, for whoever reads it
  // next; false where it cannot, as on a pipe. Giving back none only asks.
  virtual bool give_back(std::size_t) { return false; }
};

// Where the console's bytes go. As it is, it drops them.
struct console_output {
  // Writes all of bytes, or drops what cannot be written.
  virtual void write(const char*, std::size_t) {}
  // Set by write once the reader has gone for good, as from a pipe whose
  // reading end is closed: nothing written will ever be read.
  bool reader_gone = false;
};

// The console reads and writes these until the next attach or detach. Until
// something is attached, the input has ended and output goes nowhere.
void console_attach(console_input& in, console_output& out);

// Flushes the output and lets go of both. An input that can take bytes back,
// such as a file, is left just after the last byte the game used, for
// whoever reads it next; the rest of a score token counts as used.
void console_detach();

// Writes size bytes.
void write_bytes(const char* bytes, std::size_t size);

// Writes the bytes of a literal text or a text of texts.h, up to its
// terminating NUL, its length known when compiling.
template <std::size_t size>
void write_text(const char (&text)[size]) {
  write_bytes(text, size - 1);
}

void write_number(int n);

// One raw byte, whitespace included; false, with c NUL, once the input has
// ended.
bool read_byte(char& c);

enum class read_result { number, no_digits, end_of_input };

// A decimal integer after whitespace and an optional sign. Digits above the
// hundreds never count, so they fold into one thousand: n keeps its sign, its
// last three digits and whether it is zero, and cannot overflow. Without a
// digit, n is 0 and result tells why; a byte that is not a digit stays unread.
void read_integer(int& n, read_result& result);

// A whitespace-delimited token after whitespace, of which only the first and
// third bytes are kept, as signed 8-bit values; a byte the token lacks is 0.
// It returns as soon as it has the third byte, so a score is acted on without
// waiting for what follows; the rest of the token is skipped by the next read,
// before anything else.
void read_token(int& first, int& third);

#endif
