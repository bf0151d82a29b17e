#include "game.h"

#include "answer.h"
#include "console.h"
#include "guess.h"
#include "random.h"
#include "texts.h"

namespace {

// Once the player has found the number or given up, the turn is skipped.
void player_turn(int request, int& answer_done, answer_record& record) {
  if (answer_done != 0) return;
  answer_done = answer_proc(request, record);
}

// Once the computer has found the number it stays silent, order line and all.
// order moves on by two, to the place of this turn, only when it is made.
void computer_turn(int restart, int& order, int& guess_done, int& guesses) {
  if (guess_done != 0) return;
  if (restart == guess_turn) order += 2;
  write_text(text_order);
  write_number(order);
  write_text("\n");
  guess_done = guess_proc(restart);
  ++guesses;
}

}  // namespace

void play_game(game_outcome& outcome) {
  write_text(text_first_question);
  char reply;
  read_byte(reply);
  const bool computer_first = reply == 'y';
  int answer_done = 0;
  int guess_done = 0;
  answer_record record;
  int computer_guesses = 0;
  // The place of the computer's turn among all the turns, counted from 1.
  int order = computer_first ? 1 : 2;
  // The opening pair starts each side's game.
  if (computer_first)
    computer_turn(guess_new_game, order, guess_done, computer_guesses);
  player_turn(answer_new_game, answer_done, record);
  if (!computer_first)
    computer_turn(guess_new_game, order, guess_done, computer_guesses);
  for (int round_no = 1; round_no <= 9; ++round_no) {
    if (computer_first)
      computer_turn(guess_turn, order, guess_done, computer_guesses);
    player_turn(answer_turn, answer_done, record);
    if (!computer_first)
      computer_turn(guess_turn, order, guess_done, computer_guesses);
  }
  if (answer_done == 0) answer_proc(answer_reveal, record);
  outcome = {record.found, record.gave_up,   record.guesses,
             guess_done,   computer_guesses, record.number};
}

void play_game_on(console_input& in, console_output& out, std::uint32_t seed,
                  game_outcome& outcome) {
  console_attach(in, out);
  seed_random(seed);
  play_game(outcome);
  console_detach();
}
