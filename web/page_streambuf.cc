#include "page_streambuf.h"

#include <emscripten/emscripten.h>

#include <cstddef>

// Resolves with up to size bytes of the next line the page sends; a line
// longer than that comes over several reads.
EM_ASYNC_JS(int, page_read_line, (char* bytes, std::size_t size), {
  const line = await Module['pageNextLine'](size);
  HEAPU8.set(line, bytes);
  return line.length;
});

// The page gets a copy, as the buffer is reused.
EM_JS(void, page_write, (const char* bytes, std::size_t size),
      { Module['pageWrite'](HEAPU8.slice(bytes, bytes + size)); });

page_input::int_type page_input::underflow() {
  int size = page_read_line(line_, sizeof line_);
  if (size <= 0) return traits_type::eof();
  setg(line_, line_, line_ + size);
  return traits_type::to_int_type(line_[0]);
}

page_output::page_output() { setp(buffer_, buffer_ + sizeof buffer_); }

page_output::int_type page_output::overflow(int_type c) {
  send();
  if (traits_type::eq_int_type(c, traits_type::eof()))
    return traits_type::not_eof(c);
  return sputc(traits_type::to_char_type(c));
}

int page_output::sync() {
  send();
  return 0;
}

void page_output::send() {
  if (pptr() != pbase())
    page_write(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(buffer_, buffer_ + sizeof buffer_);
}
