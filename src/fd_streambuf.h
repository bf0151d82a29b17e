#ifndef ABGAME_FD_STREAMBUF_H
#define ABGAME_FD_STREAMBUF_H

#include <streambuf>

// A stream buffer over a file descriptor: standard input or output of the
// real program. Reads return what the descriptor has, waiting on one that is
// non-blocking until it has something; the end of input and a read error both
// read as the end. Writes go out whole, and output that cannot be written
// (a closed or full descriptor) is dropped. Seeking back over bytes read but
// not used works where the descriptor can seek, so that they stay in a file
// for whoever reads it next. Each serves one direction.
class fd_streambuf : public std::streambuf {
 public:
  explicit fd_streambuf(int fd);
  ~fd_streambuf() override;
  fd_streambuf(const fd_streambuf&) = delete;
  fd_streambuf& operator=(const fd_streambuf&) = delete;

 protected:
  int_type underflow() override;
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;
  pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                   std::ios_base::openmode which) override;

 private:
  void write_out(const char* bytes, std::size_t size);

  int fd_;
  // Bytes read and not yet taken, or written and not yet sent.
  char buffer_[1 << 14];
};

#endif
