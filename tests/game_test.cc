#include "game.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dialogue.h"
#include "random.h"
#include "scripted_console.h"
#include "secret_number.h"
#include "text_console.h"

namespace {

using std::string;
using std::to_string;

// What the game shows a player who types typed, with the generator seeded.
string play(const string& typed, std::uint32_t seed) {
  // Peeking at the number has already used the generator, so it is seeded again here; without that
  // the game would draw another number than the one the test expects.
  seed_random(seed);
  scripted_console console(typed);
  game_outcome outcome;
  play_game(outcome);
  return console.flush_output();
}

// Giving up ends only the player's turns: the computer still guesses until a score has three A.
// The player's turn takes order 1, so the computer's first is order 2, and it follows the number
// directly because gave_up adds no line break.
TEST(Game, PlayerFirstGivesUpAtOnceAndComputerFindsIt) {
  int number = seed_and_peek_number(1);
  EXPECT_EQ(play("n\n0\n3a0b\n", 1), question + prompt + gave_up(number) +
                                         order(2) + computer_prompt("136"));
}

// When the computer starts, its turn t has order 2t - 1, so turn 4 shows 7 and turn 10 shows 19.
// The scores 0a3b, 0a0b, 0a0b use up the table after 136, 361 and 613, and the guesses from turn 4
// on are random.
TEST(Game, ComputerFirstNobodyFindsIt) {
  int number = seed_and_peek_number(2);
  string miss = guess_missing(number);
  string typed = "y\n0a3b\n" + miss + "\n";
  for (int round = 1; round <= 9; ++round) typed += "0a0b\n" + miss + "\n";
  string expected = question + order(1) + computer_prompt("136") + prompt +
                    result(1, 0, 0) + order(3) + computer_prompt("361") +
                    prompt + result(2, 0, 0) + order(5) +
                    computer_prompt("613") + prompt + result(3, 0, 0);
  for (int turn = 4; turn <= 10; ++turn)
    expected += order(2 * turn - 1) + computer_prompt("###") + prompt +
                result(turn, 0, 0);
  expected += reveal(number);
  string shown = play(typed, 2);
  EXPECT_TRUE(matches(shown, expected)) << shown << "\n----\n" << expected;
}

TEST(Game, PlayerFirstNobodyFindsIt) {
  int number = seed_and_peek_number(3);
  string miss = guess_missing(number);
  // The opening reply takes a single character, so the player's first guess can follow the n with
  // nothing between them.
  string typed = "n" + miss + " 0a3b";
  for (int round = 1; round <= 9; ++round) typed += " " + miss + " 0a0b";
  string expected = question + prompt + result(1, 0, 0) + order(2) +
                    computer_prompt("136") + prompt + result(2, 0, 0) +
                    order(4) + computer_prompt("361") + prompt +
                    result(3, 0, 0) + order(6) + computer_prompt("613");
  for (int turn = 4; turn <= 10; ++turn)
    expected +=
        prompt + result(turn, 0, 0) + order(2 * turn) + computer_prompt("###");
  expected += reveal(number);
  string shown = play(typed, 3);
  EXPECT_TRUE(matches(shown, expected)) << shown << "\n----\n" << expected;
}

TEST(Game, PlayerFindsItOnTheFourthGuessAndComputerGoesOn) {
  int number = seed_and_peek_number(4);
  string miss = guess_missing(number);
  string typed = "n" + miss + " 0a3b " + miss + " 0a0b " + miss + " 0a0b " +
                 to_string(number);
  // Once the player has found the number only the computer's scores are still read, so the input
  // holds no more guesses. Turns 4 to 10 take seven scores, and no number is revealed at the end.
  for (int turn = 4; turn <= 10; ++turn) typed += " 0a0b";
  string expected = question + prompt + result(1, 0, 0) + order(2) +
                    computer_prompt("136") + prompt + result(2, 0, 0) +
                    order(4) + computer_prompt("361") + prompt +
                    result(3, 0, 0) + order(6) + computer_prompt("613") +
                    prompt + found(4, number);
  for (int turn = 4; turn <= 10; ++turn)
    expected += order(2 * turn) + computer_prompt("###");
  string shown = play(typed, 4);
  EXPECT_TRUE(matches(shown, expected)) << shown << "\n----\n" << expected;
}

// A score is taken at its word, true or not: 3a0b for 289 ends the computer's turns, and with them
// the order lines. The player goes on to ten guesses, and the number is revealed because the
// player never found it.
TEST(Game, ThreeASilencesTheComputer) {
  int number = seed_and_peek_number(5);
  string miss = guess_missing(number);
  string typed = "y0a0b " + miss + " 3a0b";
  for (int turn = 2; turn <= 10; ++turn) typed += " " + miss;
  string expected = question + order(1) + computer_prompt("136") + prompt +
                    result(1, 0, 0) + order(3) + computer_prompt("289") +
                    prompt + result(2, 0, 0);
  for (int turn = 3; turn <= 10; ++turn)
    expected += prompt + result(turn, 0, 0);
  expected += reveal(number);
  EXPECT_EQ(play(typed, 5), expected);
}

// The reply is read as it comes, white space included: a line break or a space is itself a reply
// and lets the player start, and the 0 after it then gives up.
TEST(Game, OnlyLowerCaseYLetsTheComputerStart) {
  int number = seed_and_peek_number(6);
  const string player_first =
      question + prompt + gave_up(number) + order(2) + computer_prompt("136");
  EXPECT_EQ(play("Y0 3a0b", 6), player_first);
  EXPECT_EQ(play("\n0 3a0b", 6), player_first);
  EXPECT_EQ(play(" 0 3a0b", 6), player_first);
  // The es left on the line scores the first guess: no test of the first
  // row holds for A = 53 and B = -48.
  EXPECT_EQ(play("yes\n0\n3a0b", 6),
            question + order(1) + computer_prompt("136") + prompt +
                gave_up(number) + order(3) + computer_prompt("289"));
}

TEST(Game, InputEndedAtOnceStillPlaysToTheEnd) {
  int number = seed_and_peek_number(7);
  // With no score every guess reads A and B as -48.
  string expected = question + prompt + gave_up(number) + order(2) +
                    computer_prompt("136") + order(4) + computer_prompt("289") +
                    order(6) + computer_prompt("457") + order(8) +
                    computer_prompt("475") + order(10) +
                    computer_prompt("754") + order(12) + computer_prompt("547");
  // The six guesses above come from the table and take orders 2 to 12; turns 7 to 10 are random
  // and take orders 14 to 20.
  for (int n = 14; n <= 20; n += 2)
    expected += order(n) + computer_prompt("###");
  string shown = play("", 7);
  EXPECT_TRUE(matches(shown, expected)) << shown << "\n----\n" << expected;
}

// Seeds whose random guesses run out of redraws, each guess pinned, and with
// them the order of the draws and the redraw counts: with 99958 the sixth
// guess keeps a repeated digit after the ones' nine checks; 198711878 and
// 640354834 pin the tens' ten (640354834's 883 keeps one after them).
TEST(Game, SeededRandomGuessesKeepTheirRedrawCounts) {
  const struct {
    std::uint32_t seed;
    const char* scores;
    int number;
    std::vector<string> guesses;
  } cases[] = {
      {99958,
       "0a0b 0a1b 0a0b 0a0b 0a0b 0a0b 0a0b 0a0b 0a0b 0a0b",
       843,
       {"136", "289", "497", "715", "863", "266", "876", "569", "976", "231"}},
      {198711878,
       "0a1b 0a0b 0a0b 0a0b 0a0b 0a0b 0a0b 0a0b 0a0b",
       956,
       {"136", "569", "621", "381", "341", "349", "961", "134", "574", "624"}},
      {640354834,
       "0a1b 0a0b 0a0b 0a0b 0a0b 0a0b 0a0b 0a0b 0a0b",
       269,
       {"136", "569", "649", "758", "658", "918", "627", "883", "519", "132"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    // The number is written out in each case instead of peeked at, so the draw of the number is
    // pinned along with the guesses that follow it.
    string expected = question + prompt + gave_up(c.number);
    for (std::size_t turn = 1; turn <= c.guesses.size(); ++turn)
      expected += order(2 * static_cast<int>(turn)) +
                  computer_prompt(c.guesses[turn - 1]);
    // The last two cases give nine scores for ten guesses: the tenth is shown before its score is
    // read, so the ended input changes nothing in the text.
    EXPECT_EQ(play(string("n\n0\n") + c.scores, c.seed), expected);
  }
}

// Who found what, and after how many guesses, for every way a game ends.
TEST(Game, OutcomeTellsHowTheGameEnded) {
  const struct {
    const char* how;
    std::uint32_t seed;
    // The player's entries after the opening reply, each followed by the
    // score of the computer's guess; "found" stands for the number.
    const char* first;
    // Each entry is one round in the order it is typed, so after a y the score comes before the
    // player's guess.
    std::vector<string> entries;
    // For example, {0, 1, 2, 0, 10, 0} is a player who gave up after two guesses, the 0 typed
    // third not being counted, while the computer used all ten of its own without finding the
    // number.
    game_outcome outcome;  // answer left 0: the number the seed draws
  } cases[] = {
      {"found at the fourth guess",
       4,
       "n",
       {"miss 0a3b", "miss 0a0b", "miss 0a0b", "found 0a0b"},
       {1, 0, 4, 0, 10, 0}},
      {"gave up at once", 1, "n", {"0 3a0b"}, {0, 1, 0, 1, 1, 0}},
      {"gave up at the third guess",
       8,
       "y",
       {"0a0b miss", "0a0b miss", "0a0b 0"},
       {0, 1, 2, 0, 10, 0}},
      {"input ended after one guess",
       9,
       "n",
       {"miss 0a0b"},
       {0, 1, 1, 0, 10, 0}},
      {"computer found it",
       5,
       "y",
       {"0a0b miss", "3a0b miss", "miss", "miss", "miss", "miss", "miss",
        "miss", "miss", "miss"},
       {0, 0, 10, 1, 2, 0}},
      {"nobody found it",
       2,
       "y",
       {"0a3b miss", "0a0b miss", "0a0b miss", "0a0b miss", "0a0b miss",
        "0a0b miss", "0a0b miss", "0a0b miss", "0a0b miss", "0a0b miss"},
       {0, 0, 10, 0, 10, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    int number = seed_and_peek_number(c.seed);
    string typed = c.first;
    // A copy, since the words in it are replaced below. The search starts over after each
    // replacement and ends because the digits put in never contain either word.
    for (string entry : c.entries) {
      for (auto [word, value] :
           {std::pair<string, string>{"miss", guess_missing(number)},
            {"found", to_string(number)}})
        for (auto at = entry.find(word); at != string::npos;
             at = entry.find(word))
          entry.replace(at, word.size(), value);
      typed += " " + entry;
    }
    text_input in(typed);
    text_output out;
    // No field can rightly end as -1, so one the game failed to set shows up in the checks below.
    game_outcome outcome = {-1, -1, -1, -1, -1, -1};
    play_game_on(in, out, c.seed, outcome);
    EXPECT_EQ(outcome.player_found, c.outcome.player_found);
    EXPECT_EQ(outcome.player_gave_up, c.outcome.player_gave_up);
    EXPECT_EQ(outcome.player_guesses, c.outcome.player_guesses);
    EXPECT_EQ(outcome.computer_found, c.outcome.computer_found);
    EXPECT_EQ(outcome.computer_guesses, c.outcome.computer_guesses);
    EXPECT_EQ(outcome.answer, number);
  }
}

// Input as from a pipe or the page: what is read cannot go back.
struct unseekable_input : text_input {
  using text_input::text_input;
  bool give_back(std::size_t) override { return false; }
};

string played_on_console(const string& typed, std::uint32_t seed) {
  unseekable_input in(typed);
  text_output out;
  game_outcome outcome;
  play_game_on(in, out, seed, outcome);
  return out.written;
}

// The page plays each game again from its first line, on one console after
// another: nothing of the game before, each ended in the middle of a score,
// may reach the next.
TEST(Game, PlayedAgainAfterAnotherGameShowsTheSame) {
  const string a = "y 0a0b 0 3a0bXYZ";
  const string first = played_on_console(a, 1);
  played_on_console("x 0 3a0bQQ", 2);
  EXPECT_EQ(played_on_console(a, 1), first);
}

}  // namespace
