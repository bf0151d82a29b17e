#include "game.h"

#include "answer.h"
#include "console.h"
#include "guess.h"
#include "random.h"
#include "texts.h"

namespace {

void write_order_line(int order) {
  write_text(text_order);
  write_number(order);
  write_text("\n");
}

// Once the computer has found the number it stays silent.
void computer_turn(int& order, int& guess_done) {
  if (guess_done != 0) return;
  order += 2;
  write_order_line(order);
  guess_done = guess_proc(0);
}

}  // namespace

void play_game() {
  char reply;
  int order;
  int answer_done;
  int guess_done = 0;

  write_text(text_first_question);
  read_byte(reply);
  if (reply == 'y') {
    order = 1;
    write_order_line(order);
    guess_done = guess_proc(1);
    answer_done = answer_proc(1);
    for (int round_no = 1; round_no <= 9; ++round_no) {
      computer_turn(order, guess_done);
      if (answer_done == 0) answer_done = answer_proc(0);
    }
  } else {
    answer_done = answer_proc(1);
    order = 2;
    write_order_line(order);
    guess_done = guess_proc(1);
    for (int round_no = 1; round_no <= 9; ++round_no) {
      if (answer_done == 0) answer_done = answer_proc(0);
      computer_turn(order, guess_done);
    }
  }
  if (answer_done == 0) answer_proc(2);
}

void play_game_on(console_input& in, console_output& out, std::uint32_t seed) {
  console_attach(in, out);
  seed_random(seed);
  play_game();
  console_detach();
}
