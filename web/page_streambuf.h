#ifndef ABGAME_PAGE_STREAMBUF_H
#define ABGAME_PAGE_STREAMBUF_H

#include <streambuf>

// The game's console on a web page. Input is the lines the player sends, as
// bytes: a read with nothing left waits for the next line. The page never ends
// its input, as the player can always send another line.
class page_input : public std::streambuf {
 protected:
  int_type underflow() override;

 private:
  char line_[1 << 12];
};

// Output goes to the page as it is, byte for byte, each time it is flushed or
// the buffer fills; the page decodes it.
class page_output : public std::streambuf {
 public:
  page_output();

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  void send();

  char buffer_[1 << 12];
};

#endif
