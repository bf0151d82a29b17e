#include "answer.h"

#include "console.h"
#include "random.h"
#include "texts.h"

void new_answer(int& ones, int& tens, int& hundreds) {
  ones = random_digit();
  do {
    tens = random_digit();
  } while (tens == ones);
  do {
    hundreds = random_digit();
  } while (hundreds == ones || hundreds == tens);
}

void score_guess(int n, int ones, int tens, int hundreds, int& a, int& b) {
  int guess_ones = n % 10;
  int guess_tens = n / 10 % 10;
  int guess_hundreds = n / 100 % 10;
  a = 0;
  b = 0;
  if (guess_ones == ones)
    ++a;
  else if (guess_ones == tens || guess_ones == hundreds)
    ++b;
  if (guess_tens == tens)
    ++a;
  else if (guess_tens == ones || guess_tens == hundreds)
    ++b;
  if (guess_hundreds == hundreds)
    ++a;
  else if (guess_hundreds == ones || guess_hundreds == tens)
    ++b;
}

int answer_proc(int request) {
  answer_record record;
  return answer_proc(request, record);
}

int answer_proc(int request, answer_record& record) {
  // 1 once the player has found the number or given up, in this game.
  static int get_answer = 0;
  // 1 once the player has given up, in this game.
  static int gave_up = 0;
  // The computer's number, digit by digit.
  static int aa = 0;  // ones
  static int bb = 0;  // tens
  static int cc = 0;  // hundreds
  // The player's entries so far in this game, giving up included.
  static int answer_times = 0;

  if (request == answer_new_game) {
    get_answer = 0;
    gave_up = 0;
    new_answer(aa, bb, cc);
    answer_times = 0;
  }
  int number = 100 * cc + 10 * bb + aa;
  // What every return tells of the side's standing.
  auto stand = [&] {
    record = {get_answer - gave_up, gave_up, answer_times - gave_up, number};
    return get_answer;
  };
  if (request == answer_reveal) {
    write_text(text_answer);
    write_number(number);
    write_text("\n");
    return stand();
  }
  if (get_answer == 1) return stand();

  write_text(text_cannot_guess);
  write_text(text_guess_prompt);
  int n;
  read_result result;
  read_integer(n, result);
  ++answer_times;

  // An input that has ended can give no more guesses: that is giving up too.
  if (result == read_result::end_of_input ||
      (result == read_result::number && n == 0)) {
    get_answer = 1;
    gave_up = 1;
    write_text(text_answer);
    write_number(number);
    // No line break: the next text runs on, as in "答案= 123次序= 2", which
    // is how the game shows giving up and what every transcript holds.
    return stand();
  }

  int a;
  int b;
  score_guess(n, aa, bb, cc, a, b);
  write_text(text_entry_count);
  write_number(answer_times);
  if (a == 3) {
    get_answer = 1;
    write_text(text_found);
    write_number(number);
  } else {
    write_text(text_result);
    write_number(a);
    write_text("a");
    write_number(b);
    write_text("b");
  }
  write_text("\n");
  return stand();
}
