#include "console.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scripted_console.h"

namespace {

using std::string;

// The result tells apart two ways of getting n = 0 without a number: no_digits when some other
// byte stands in the way, end_of_input when nothing follows the white space or sign.
struct integer_case {
  string typed;
  int n;
  read_result result;
  string unread;
};

TEST(ReadInteger, TakesSignAndDigitsAndLeavesTheRest) {
  // In the long negative case the last three digits, 210, are kept and everything above them
  // counts as one thousand, which gives -1210.
  const integer_case cases[] = {
      {"123\n", 123, read_result::number, "\n"},
      {" \t\n\v\f\r42x", 42, read_result::number, "x"},
      {"-123 4", -123, read_result::number, " 4"},
      {"+7", 7, read_result::number, ""},
      {"000", 0, read_result::number, ""},
      {"-0", 0, read_result::number, ""},
      {"+0\n", 0, read_result::number, "\n"},
      // Digits above the hundreds fold into one thousand, never overflow.
      {"1123", 1123, read_result::number, ""},
      {"1000", 1000, read_result::number, ""},
      {"-98765432109876543210", -1210, read_result::number, ""},
      {"0000000000000000000007", 7, read_result::number, ""},
      {"12\xa4\x40", 12, read_result::number, "\xa4\x40"},
      {"34:", 34, read_result::number, ":"},
      {"/5", 0, read_result::no_digits, "/5"},
      {"\b0", 0, read_result::no_digits, "\b0"},
      {string(1, '\x0e') + "0", 0, read_result::no_digits,
       string(1, '\x0e') + "0"},
      {"abc", 0, read_result::no_digits, "abc"},
      // Byte 0x01 is a byte like any other, not the end of input.
      {"\x01"
       "5",
       0, read_result::no_digits,
       "\x01"
       "5"},
      {"5\x01", 5, read_result::number, "\x01"},
      {"\xa4\x40", 0, read_result::no_digits, "\xa4\x40"},
      {string(1, '\0') + "12", 0, read_result::no_digits,
       string(1, '\0') + "12"},
      // A lone sign stays consumed.
      {"-\n5", 0, read_result::no_digits, "\n5"},
      {"+-5", 0, read_result::no_digits, "-5"},
      {"", 0, read_result::end_of_input, ""},
      {" \n\n ", 0, read_result::end_of_input, ""},
      {"  -", 0, read_result::end_of_input, ""},
  };
  for (const integer_case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.typed));
    scripted_console console(c.typed);
    // Starts at a value no case expects, so a read that leaves n alone is noticed; n must become 0
    // even when no number is found.
    int n = -99;
    read_result result;
    read_integer(n, result);
    EXPECT_EQ(n, c.n);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(console.unread(), c.unread);
  }
}

// A byte the token does not have is expected as 0. The white space that ends a token stays unread,
// while its bytes past the third are skipped.
struct token_case {
  string typed;
  int first;
  int third;
  string unread;
};

TEST(ReadToken, KeepsFirstAndThirdBytesAsSigned) {
  // Bytes from 0x80 up come out negative: 0xa4 is 164, and 164 - 256 = -92.
  const token_case cases[] = {
      {"1a2b\n", '1', '2', "\n"},
      {"  \n3a0b rest", '3', '0', " rest"},
      {"1,2", '1', '2', ""},
      {"102", '1', '2', ""},
      {"\v\f\r1x2yyyyyyyy\tz", '1', '2', "\tz"},
      {"2a", '2', 0, ""},
      {"7\n", '7', 0, "\n"},
      {"", 0, 0, ""},
      {" \t\n", 0, 0, ""},
      {"\xa4\x40\xa4\x41 x", -92, -92, " x"},
      {"\xff?\x80", -1, -128, ""},
      {"\x7f?\x80", 127, -128, ""},
      {string("a\0c", 3), 'a', 'c', ""},
      {"\x01"
       "a\x01 x",
       1, 1, " x"},
  };
  for (const token_case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.typed));
    scripted_console console(c.typed);
    int first = -99;
    int third = -99;
    read_token(first, third);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(third, c.third);
    EXPECT_EQ(console.unread(), c.unread);
  }
}

TEST(ReadByte, TakesOneRawByte) {
  // White space is not skipped here, unlike in the other two reads: " y" gives the space. At the
  // end of input c becomes '\0', just as for a real zero byte, so only the returned bool tells
  // them apart.
  const struct {
    string typed;
    bool got;
    char c;
    string unread;
  } cases[] = {
      {"yes\n", true, 'y', "es\n"},
      {"\n", true, '\n', ""},
      {" y", true, ' ', "y"},
      {"\xa4", true, '\xa4', ""},
      {string(1, '\0'), true, '\0', ""},
      {"\x01"
       "y",
       true, '\x01', "y"},
      {"", false, '\0', ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.typed));
    scripted_console console(c.typed);
    char reply = 'x';
    EXPECT_EQ(read_byte(reply), c.got);
    EXPECT_EQ(reply, c.c);
    EXPECT_EQ(console.unread(), c.unread);
  }
}

// Hands over one chunk at each request, as a terminal gives a line or a pipe
// what has been written so far, then ends; counts the requests.
struct chunked_input : console_input {
  explicit chunked_input(std::vector<string> given)
      : chunks(std::move(given)) {}
  std::vector<string> chunks;
  std::size_t served = 0;
  // Counts the request that finds the end as well, so {"2a"} alone takes two.
  int requests = 0;

  std::size_t read(char* bytes, std::size_t size) override {
    ++requests;
    if (served == chunks.size()) return 0;
    const string& chunk = chunks[served++];
    // A longer chunk would be cut short by the copy and its rest lost, since served has already
    // moved on.
    EXPECT_LE(chunk.size(), size);
    return chunk.copy(bytes, size);
  }
};

TEST(ReadToken, ReturnsOnceItHasTheThirdByte) {
  const struct {
    std::vector<string> chunks;
    int requests;  // how many chunks the score read asked for
    int first;
    int third;
    string unread;  // what the next read finds, the rest of the token skipped
  } cases[] = {
      {{"1a2"}, 1, '1', '2', ""},
      {{"1a2", "b\n5"}, 1, '1', '2', "\n5"},
      {{"1a", "2b", "cd 5"}, 2, '1', '2', " 5"},
      {{"\n", " 3a0b\n"}, 2, '3', '0', "\n"},
      // Two bytes cannot tell a short token from a longer one still coming.
      {{"2a", "\n"}, 2, '2', 0, "\n"},
      {{"2a"}, 2, '2', 0, ""},
      {{"2a", "bc"}, 2, '2', 'b', ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.chunks));
    chunked_input in(c.chunks);
    text_output out;
    console_attach(in, out);
    int first = -99;
    int third = -99;
    read_token(first, third);
    // Has to come before rest_of_input, which may ask for further chunks: after "1a2" it must
    // fetch "b\n5" to skip the b and return "\n5".
    EXPECT_EQ(in.requests, c.requests);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(third, c.third);
    EXPECT_EQ(rest_of_input(), c.unread);
    console_detach();
  }
}

TEST(Read, TheEndOfInputIsFinal) {
  // A terminal after Ctrl-D at the start of a line: the end, then more lines.
  chunked_input in({});
  text_output out;
  console_attach(in, out);
  char c = 'x';
  EXPECT_FALSE(read_byte(c));
  // These lines could be served if asked for, as served is still 0. The single request expected
  // below shows that the console remembers the end and does not ask again.
  in.chunks = {"5\n", "1a2b\n"};
  int n = -1;
  read_result result;
  read_integer(n, result);
  int first = -1, third = -1;
  read_token(first, third);
  EXPECT_EQ(in.requests, 1);
  EXPECT_EQ(c, '\0');
  EXPECT_EQ(result, read_result::end_of_input);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(third, 0);
  console_detach();
}

TEST(Read, TakesAnInputThatGivesOneByteAtATime) {
  // With one byte at each read, both the number and the token are spread over several requests,
  // and have to be put together across them.
  text_input in("y 42 1a2b\n", 1);
  text_output out;
  console_attach(in, out);
  char reply;
  EXPECT_TRUE(read_byte(reply));
  int n;
  read_result result;
  read_integer(n, result);
  int first, third;
  read_token(first, third);
  EXPECT_EQ(reply, 'y');
  EXPECT_EQ(n, 42);
  EXPECT_EQ(first, '1');
  EXPECT_EQ(third, '2');
  EXPECT_EQ(rest_of_input(), "\n");
  console_detach();
}

TEST(ConsoleDetach, LeavesAFileJustAfterWhatTheGameUsed) {
  const struct {
    string typed;
    // A score token is used up as a whole, so xyz after 1a2b is gone too, but the white space
    // after it remains.
    string left;
  } cases[] = {
      {"n 42 1a2b\nnext\n", "\nnext\n"},
      {"n 42 1a2bxyz", ""},
      {"n 42 1a2bxyz next", " next"},
      {"n 42 1a", ""},
      {"n 42", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.typed));
    text_input in(c.typed);
    text_output out;
    console_attach(in, out);
    char reply;
    read_byte(reply);
    int n;
    read_result result;
    read_integer(n, result);
    int first, third;
    read_token(first, third);
    // The input is examined only after detaching, since that is the step that must leave it just
    // after the bytes used.
    console_detach();
    EXPECT_EQ(in.rest(), c.left);
  }
}

TEST(ConsoleDetach, WaitsForNothingOnAnInputThatCannotSeek) {
  chunked_input in({"1a2", "bcd\n"});
  text_output out;
  console_attach(in, out);
  int first, third;
  read_token(first, third);
  write_text("done");
  console_detach();
  // The token goes on in the second chunk, but skipping its rest would mean waiting for a player
  // or a pipe, so detaching must leave that chunk alone.
  EXPECT_EQ(in.requests, 1);
  EXPECT_EQ(out.written, "done");
}

// Takes the first write, then finds its reader gone.
struct output_whose_reader_goes : console_output {
  string written;
  int writes = 0;

  void write(const char* bytes, std::size_t size) override {
    // The first call keeps its bytes; later ones drop theirs and set reader_gone, which the
    // console has to notice.
    if (++writes == 1)
      written.append(bytes, size);
    else
      reader_gone = true;
  }
};

TEST(ReaderGone, InputEndsThereAndAFileKeepsWhatTheGameDidNotUse) {
  const struct {
    string typed;
    string left;  // what a file keeps; the rest of a score token counts as used
  } cases[] = {
      {"y 42 1a2b next\n", " 42 1a2b next\n"},
      {"1a2bxyz next", " next"},
      {"1a", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.typed));
    text_input in(c.typed);
    output_whose_reader_goes out;
    console_attach(in, out);
    write_text("question");
    // The first case stops after one plain byte, so all that follows must be given back. The
    // others read a score, where the rest of the token may still be waiting to be skipped when the
    // reader goes.
    if (c.typed[0] == 'y') {
      char reply;
      EXPECT_TRUE(read_byte(reply));
    } else {
      int first, third;
      read_token(first, third);
    }
    write_text("prompt");
    int n = -1;
    read_result result;
    read_integer(n, result);
    // In the first case 42 is still there to be read, yet the read must report the end: nobody can
    // see the prompt it would answer.
    EXPECT_EQ(result, read_result::end_of_input);
    int first = -1, third = -1;
    read_token(first, third);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(third, 0);
    char byte = 'x';
    EXPECT_FALSE(read_byte(byte));
    write_text("more");
    console_detach();
    // The question is the first write and the prompt the second, which finds the reader gone;
    // "more" must not reach the output at all.
    EXPECT_EQ(out.writes, 2);
    EXPECT_EQ(out.written, "question");
    EXPECT_EQ(in.rest(), c.left);
  }
}

TEST(ReaderGone, NoMoreIsAskedOfAPipe) {
  chunked_input in({"y", "42\n"});
  output_whose_reader_goes out;
  console_attach(in, out);
  write_text("question");
  char reply;
  EXPECT_TRUE(read_byte(reply));
  write_text("prompt");
  int n = -1;
  read_result result;
  read_integer(n, result);
  console_detach();
  EXPECT_EQ(result, read_result::end_of_input);
  // The second chunk is ready, but bytes taken from a pipe cannot be put back, so it must not be
  // requested once the reader has gone.
  EXPECT_EQ(in.requests, 1);
}

// Until something is attached, and again once it is let go, the input has
// ended and output goes nowhere: nothing more reaches the input or output
// detached. CTest runs each test in a process of its own, so the first look
// here is before any attach.
TEST(Console, WithNothingAttachedTheInputHasEndedAndOutputGoesNowhere) {
  const auto expect_ended = [](const char* when) {
    SCOPED_TRACE(when);
    char c = 'x';
    EXPECT_FALSE(read_byte(c));
    EXPECT_EQ(c, '\0');
    int n = -1;
    read_result result;
    read_integer(n, result);
    EXPECT_EQ(result, read_result::end_of_input);
  };
  write_text("before");
  expect_ended("before an attach");
  chunked_input in({"y", "y"});
  text_output out;
  console_attach(in, out);
  write_text("attached");
  char reply;
  EXPECT_TRUE(read_byte(reply));
  console_detach();
  write_text("after");
  expect_ended("after a detach");
  console_detach();
  EXPECT_EQ(out.written, "attached");
  EXPECT_EQ(in.requests, 1);
}

TEST(Write, NumbersAndTextsGoOutAsTheyAre) {
  scripted_console console("");
  write_text("a{@b");
  // The lowest 32-bit int, whose negation does not fit an int. It is written as a subtraction
  // because 2147483648 alone is already too large for one.
  write_number(-2147483647 - 1);
  write_number(0);
  write_number(19);
  console_detach();
  // Nothing is put between the pieces, so -2147483648, 0 and 19 run together, and the brace goes
  // out as an ordinary byte.
  EXPECT_EQ(console.output.written, "a{@b-2147483648019");
}

// An input that has ended, and notes what the output held when it was asked.
struct input_looking_at_output : console_input {
  explicit input_looking_at_output(const text_output& watched) : out(watched) {}
  std::size_t read(char*, std::size_t) override {
    seen = out.written;
    return 0;
  }
  const text_output& out;
  string seen;
};

// Writes held back until a read, at the edges of the room the console holds
// them in: one byte, the room filled to the byte, one write longer than the
// room left, one longer than the whole room.
TEST(Write, EveryByteWrittenIsOutBeforeTheInputIsAsked) {
  const std::vector<std::vector<std::size_t>> cases = {
      {1}, {2}, {4096}, {4000, 96}, {4000, 200}, {100, 5000}, {5000, 1}};
  for (const auto& sizes : cases) {
    SCOPED_TRACE(testing::PrintToString(sizes));
    text_output out;
    input_looking_at_output in(out);
    console_attach(in, out);
    string written;
    for (std::size_t size : sizes) {
      const string bytes(size, static_cast<char>('a' + written.size() % 26));
      write_bytes(bytes.data(), bytes.size());
      written += bytes;
    }
    char c;
    EXPECT_FALSE(read_byte(c));
    EXPECT_TRUE(in.seen == written) << in.seen.size() << " bytes out";
    console_detach();
  }
}

}  // namespace
