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
  int u = n % 10;
  int t = n / 10 % 10;
  int h = n / 100 % 10;
  a = 0;
  b = 0;
  if (u == ones)
    ++a;
  else if (u == tens || u == hundreds)
    ++b;
  if (t == tens)
    ++a;
  else if (t == ones || t == hundreds)
    ++b;
  if (h == hundreds)
    ++a;
  else if (h == ones || h == tens)
    ++b;
}

int answer_proc(int request) {
  static int get_answer = 0;
  static int aa = 0;
  static int bb = 0;
  static int cc = 0;
  static int answer_times = 0;

  if (request == 1) {
    get_answer = 0;
    new_answer(aa, bb, cc);
    answer_times = 0;
  }
  int number = 100 * cc + 10 * bb + aa;
  if (request == 2) {
    write_text(text_answer);
    write_number(number);
    write_text("\n");
    return get_answer;
  }
  if (get_answer == 1) return 1;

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
    write_text(text_answer);
    write_number(number);
    return 1;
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
  return get_answer;
}
