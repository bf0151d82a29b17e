#ifndef ABGAME_GUESS_H
#define ABGAME_GUESS_H

#include <cstdint>

// The computer's turns at guessing the player's number, led by a fixed
// decision table (guess_table.cc) and, where the table ends, by random
// guesses.

// Whether guess_proc starts anew: any restart but guess_turn does.
constexpr int guess_turn = 0;      // the computer's next guess
constexpr int guess_new_game = 1;  // back to the first row, then a guess

// Makes one guess and has it scored, after going back to the first row when
// restart is not guess_turn. Returns get_answer: 1 once a guess has been scored
// with three A, in this game.
int guess_proc(int restart);

// Shows the guess and reads the player's score: A from the first byte of the
// token, B from its third, each byte's code less that of '0'.
void give_guess(int guess, int& a, int& b);

// The state in which every guess is drawn at random, for the rest of a game.
constexpr int random_state = 999;

// What a test of a row looks at in a score.
enum class quantity : std::uint8_t { a, b, a_plus_b };

// If the quantity of the score equals value, the next state is next. The
// fields are as small as their values, which keeps the table, the bulk of
// the game's data, a third of its size with int fields.
struct table_test {
  quantity what;
  std::uint8_t value;
  std::int16_t next;
};

// A row of the table: its state, its guess, and its tests in the order they
// are tried. The first test that holds names the next state; when none does,
// otherwise names it. A test with next 0 ends the list.
struct table_row {
  std::int16_t state;
  std::int16_t guess;
  table_test tests[7];
  std::int16_t otherwise;
};

// Every row, by rising state; not every state below the last has one.
extern const table_row decision_table[];
extern const int decision_table_rows;

// The row of state, or nullptr when the table has none.
const table_row* find_row(int state);

// The A, the B or their sum of a score.
int measure(quantity what, int a, int b);

// The state after row's guess has scored a and b.
int next_state(const table_row& row, int a, int b);

#endif
