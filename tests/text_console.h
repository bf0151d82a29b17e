#ifndef ABGAME_TEXT_CONSOLE_H
#define ABGAME_TEXT_CONSOLE_H

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "console.h"

// Input from text in memory, as from a file: each read hands over as much as
// asked, up to most bytes, and bytes read can be given back.
struct text_input : console_input {
  explicit text_input(std::string typed, std::size_t most = 1 << 30)
      : typed(std::move(typed)), most(most) {}

  std::size_t read(char* bytes, std::size_t size) override {
    std::size_t count = std::min({size, most, typed.size() - next});
    std::memcpy(bytes, typed.data() + next, count);
    next += count;
    return count;
  }
  bool give_back(std::size_t count) override {
    if (count > next) return false;
    next -= count;
    return true;
  }
  // What is left for whoever reads the input next.
  std::string rest() const { return typed.substr(next); }

  std::string typed;
  std::size_t most;
  std::size_t next = 0;
};

// Output kept in memory.
struct text_output : console_output {
  void write(const char* bytes, std::size_t size) override {
    written.append(bytes, size);
  }

  std::string written;
};

#endif
