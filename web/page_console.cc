#include "page_console.h"

#include <emscripten/emscripten.h>

// Resolves with up to size bytes of the next line the page sends; a line
// longer than that comes over several reads.
EM_ASYNC_JS(int, page_read_line, (char* bytes, std::size_t size), {
  const line = await Module['pageNextLine'](size);
  HEAPU8.set(line, bytes);
  return line.length;
});

// The page gets a copy, as the console reuses its buffer.
EM_JS(void, page_write, (const char* bytes, std::size_t size),
      { Module['pageWrite'](HEAPU8.slice(bytes, bytes + size)); });

std::size_t page_input::read(char* bytes, std::size_t size) {
  int got = page_read_line(bytes, size);
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

void page_output::write(const char* bytes, std::size_t size) {
  page_write(bytes, size);
}
