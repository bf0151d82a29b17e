#include "guess.h"

#include "console.h"
#include "random.h"
#include "texts.h"

int measure(quantity what, int a, int b) {
  switch (what) {
    case quantity::a:
      return a;
    case quantity::b:
      return b;
    case quantity::a_plus_b:
      break;
  }
  return a + b;
}

int next_state(const table_row& row, int a, int b) {
  for (const table_test& test : row.tests) {
    if (test.next == 0) break;
    if (measure(test.what, a, b) == test.value) return test.next;
  }
  return row.otherwise;
}

namespace {

// Each digit gets a fixed number of redraws, not as many as it takes, so a
// repeated digit can slip through now and then. The counts are part of how
// the game plays: they decide which values a guess takes from the generator,
// so changing either changes every seeded game once the table has ended.
void random_guess(int& guess) {
  int hundreds = random_digit();
  int tens = random_digit();
  for (int check = 0; check < 10; ++check)
    if (tens == hundreds) tens = random_digit();
  int ones = random_digit();
  for (int check = 0; check < 9; ++check)
    if (ones == hundreds || ones == tens) ones = random_digit();
  guess = 100 * hundreds + 10 * tens + ones;
}

}  // namespace

void give_guess(int guess, int& a, int& b) {
  write_text(text_computer_guess);
  write_number(guess);
  write_text(text_score_prompt);
  int first;
  int third;
  read_token(first, third);
  a = first - '0';
  b = third - '0';
}

int guess_proc(int restart) {
  // The row of the decision table whose guess comes next, or random_state.
  static int state = 1;
  // 1 once a guess of the computer's has been scored with three A.
  static int get_answer = 0;

  if (restart != guess_turn) {
    get_answer = 0;
    state = 1;
  }
  int a;
  int b;
  // A state the table has no row for guesses at random, as 999 does.
  const table_row* row = find_row(state);
  if (row == nullptr) {
    int guess;
    random_guess(guess);
    give_guess(guess, a, b);
    state = random_state;
  } else {
    give_guess(row->guess, a, b);
    state = next_state(*row, a, b);
  }
  if (a == 3) get_answer = 1;
  return get_answer;
}
