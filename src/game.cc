#include "game.h"

#include "answer.h"
#include "console.h"
#include "guess.h"
#include "random.h"
#include "texts.h"

namespace {

// Once the player has found the number or given up, the turn is skipped.
void player_turn(bool opening, int& answer_done, answer_record& record) {
  if (answer_done != 0) return;
  answer_done = answer_proc(opening ? answer_new_game : answer_turn, record);
}

// Once the computer has found the number it stays silent, order line and all.
void computer_turn(bool opening, int order, int& guess_done, int& guesses) {
  if (guess_done != 0) return;
  write_text(text_order);
  write_number(order);
  write_text("\n");
  guess_done = guess_proc(opening ? guess_new_game : guess_turn);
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
  // The opening round starts each side's game; ten rounds in all.
  for (int round_no = 0; round_no < 10; ++round_no) {
    const bool opening = round_no == 0;
    // The place of the computer's turn among all the turns, counted from 1.
    const int order = 2 * round_no + (computer_first ? 1 : 2);
    if (computer_first)
      computer_turn(opening, order, guess_done, computer_guesses);
    player_turn(opening, answer_done, record);
    if (!computer_first)
      computer_turn(opening, order, guess_done, computer_guesses);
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
