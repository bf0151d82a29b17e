#include "page_console.h"

// What the page gives the game; it copies what it needs at once, as the
// console reuses its buffers.
extern "C" {
// Up to size bytes of the next line sent, a line longer than that coming over
// several reads; 0 when every line sent has been read.
__attribute__((import_module("page"), import_name("page_line"))) std::size_t
page_line(char* bytes, std::size_t size);
__attribute__((import_module("page"), import_name("page_write"))) void
page_write(const char* bytes, std::size_t size);
}

std::size_t page_input::read(char* bytes, std::size_t size) {
  return page_line(bytes, size);
}

void page_output::write(const char* bytes, std::size_t size) {
  page_write(bytes, size);
}
