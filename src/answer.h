#ifndef ABGAME_ANSWER_H
#define ABGAME_ANSWER_H

// The computer's number and the player's turns at guessing it.

// What answer_proc is asked to do; any other request is a turn too.
constexpr int answer_turn = 0;      // the player's next guess
constexpr int answer_new_game = 1;  // a new number, then a guess
constexpr int answer_reveal = 2;    // show the number

// How the player's side of a game stands after a call of answer_proc.
struct answer_record {
  int found;    // 1 once the player has found the number
  int gave_up;  // 1 once the player has given up, by 0 or by an ended input
  int guesses;  // the player's guesses, the giving up not counted
  int number;   // the computer's number
};

// Returns get_answer: 1 once the player has found the number or given up.
// The second form also tells how the player's side stands after the call.
int answer_proc(int request);
int answer_proc(int request, answer_record& record);

// Three pairwise distinct random digits, the ones drawn first.
void new_answer(int& ones, int& tens, int& hundreds);

// Scores guess n against the number, digit by digit: a digit in its own place
// is an A, one elsewhere in the number a B. Digits above the hundreds do not
// count, and those of a negative n are negative, so they never score.
void score_guess(int n, int ones, int tens, int hundreds, int& a, int& b);

#endif
