#ifndef ABGAME_GUESS_H
#define ABGAME_GUESS_H

// The computer's turns at guessing the player's number, led by a fixed
// decision table and, where the table ends, by random guesses.

// A non-zero restart goes back to the first row; then one guess is made and
// scored. Returns 1 once a guess has been scored with three A.
int guess_proc(int restart);

// Shows the guess and reads the player's score: A from the first byte of the
// token, B from its third, each byte's code less that of '0'.
void give_guess(int guess, int& a, int& b);

// The state in which every guess is drawn at random, for the rest of a game.
constexpr int random_state = 999;

enum quantity { A, B, A_PLUS_B };

// If the quantity of the score equals value, the next state is next.
struct table_test {
  quantity what;
  int value;
  int next;
};

// The first test that holds picks the next state, otherwise it is otherwise.
// A test with next 0 ends the list.
struct table_row {
  int state;
  int guess;
  table_test tests[7];
  int otherwise;
};

extern const table_row decision_table[];
extern const int decision_table_rows;

// The row of state, or nullptr when the table has none.
const table_row* find_row(int state);

#endif
