#ifndef ABGAME_CONSOLE_H
#define ABGAME_CONSOLE_H

#include <streambuf>

// The game's only input and output. Reads keep nothing but what they return,
// so the game's memory stays flat however long a line the player types, and
// wait for no byte they do not need; whatever a read does not take stays
// unread for the next one. Every read first flushes what has been written, so
// a prompt is out before its answer is awaited.

// Standard input and output unless a test has attached buffers of its own.
void console_attach(std::streambuf& in, std::streambuf& out);

// Writes the bytes of text up to its terminating NUL.
void write_text(const char* text);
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
void read_token(int& first, int& third);

#endif
