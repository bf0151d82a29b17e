#ifndef ABGAME_ANSWER_H
#define ABGAME_ANSWER_H

// The computer's number and the player's turns at guessing it.

// What answer_proc is asked to do; any other request is a turn too.
constexpr int answer_turn = 0;      // the player's next guess
constexpr int answer_new_game = 1;  // a new number, then a guess
constexpr int answer_reveal = 2;    // show the number

// Returns get_answer: 1 once the player has found the number or given up.
int answer_proc(int request);

// Three pairwise distinct random digits, the ones drawn first.
void new_answer(int& ones, int& tens, int& hundreds);

// Scores guess n against the number, digit by digit: a digit in its own place
// is an A, one elsewhere in the number a B. Digits above the hundreds do not
// count, and those of a negative n are negative, so they never score.
void score_guess(int n, int ones, int tens, int hundreds, int& a, int& b);

#endif
