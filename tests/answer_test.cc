/*
 * Checks how a guess is scored, how the number is drawn and how answer_proc carries a game through
 * its turns. The first two are called directly. The AnswerProc tests seed the generator first,
 * script the player's typing, then compare the whole output and, in some, the bytes left unread.
 * answer_proc keeps its game between calls, so each of these tests opens with answer_new_game.
 */
#include "answer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dialogue.h"
#include "random.h"
#include "scripted_console.h"
#include "secret_number.h"

namespace {

using std::string;

TEST(ScoreGuess, CountsEachGuessedDigitOnItsOwn) {
  // A repeated digit counts each time: 111 against 123 has an A in the hundreds and two B. The
  // last three digits decide, so 1023 is taken as 0, 2, 3 and gives two A, but a negative guess
  // scores nothing.
  const struct {
    int number;
    int guess;
    int a;
    int b;
  } cases[] = {
      {132, 123, 1, 2},   {132, 132, 3, 0},  {132, 321, 0, 3},
      {123, 111, 1, 2},   {123, 333, 1, 2},  {123, 456, 0, 0},
      {123, 102, 1, 1},   {123, 1023, 2, 0}, {132, 1123, 1, 2},
      {123, 99123, 3, 0}, {123, -123, 0, 0}, {123, 1000, 0, 0},
      {987, 7, 1, 0},     {987, 78, 0, 2},   {987, -1987, 0, 0},
      {345, 298, 0, 0},   {265, 201, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.guess << " against " << c.number);
    int hundreds = c.number / 100;
    int tens = c.number / 10 % 10;
    int ones = c.number % 10;
    int a = -1;
    int b = -1;
    score_guess(c.guess, ones, tens, hundreds, a, b);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
  }
}

TEST(NewAnswer, DrawsThreeDistinctDigits) {
  seed_random(7);
  std::set<int> seen;
  for (int i = 0; i < 5000; ++i) {
    int ones, tens, hundreds;
    new_answer(ones, tens, hundreds);
    for (int digit : {ones, tens, hundreds}) {
      ASSERT_GE(digit, 1);
      ASSERT_LE(digit, 9);
    }
    ASSERT_NE(ones, tens);
    ASSERT_NE(ones, hundreds);
    ASSERT_NE(tens, hundreds);
    seen.insert(100 * hundreds + 10 * tens + ones);
  }
  // All 504 possible numbers must turn up within the 5000 draws; the fixed seed makes the outcome
  // the same on each run.
  EXPECT_EQ(seen.size(), 9u * 8 * 7);
}

TEST(AnswerProc, ScoresCountsAndFindsTheNumber) {
  int number = seed_and_peek_number(11);
  string miss = guess_missing(number);
  scripted_console console(miss + "\n" + miss + "\n" + std::to_string(number) +
                           "\n" + "999\n");
  EXPECT_EQ(answer_proc(answer_new_game), 0);
  EXPECT_EQ(answer_proc(answer_turn), 0);
  EXPECT_EQ(answer_proc(answer_turn), 1);
  // Once found, a turn neither asks nor reads.
  EXPECT_EQ(answer_proc(answer_turn), 1);
  EXPECT_EQ(console.flush_output(), prompt + result(1, 0, 0) + prompt +
                                        result(2, 0, 0) + prompt +
                                        found(3, number));
  EXPECT_EQ(console.unread(), "\n999\n");
}

TEST(AnswerProc, ZeroOrTheEndOfInputGivesUp) {
  // The lone minus sign belongs here because the input ends before a digit comes.
  const string endings[] = {"0\n", "000", "-0", "+0 5", "", "  \n", "-"};
  for (const string& typed : endings) {
    SCOPED_TRACE(testing::PrintToString(typed));
    int number = seed_and_peek_number(5);
    scripted_console console(typed);
    EXPECT_EQ(answer_proc(answer_new_game), 1);
    // Prints nothing: the expected output goes straight from gave_up to reveal.
    EXPECT_EQ(answer_proc(answer_turn), 1);
    EXPECT_EQ(answer_proc(answer_reveal), 1);
    EXPECT_EQ(console.flush_output(),
              prompt + gave_up(number) + reveal(number));
  }
}

TEST(AnswerProc, EntryWithoutDigitsScoresNothingAndStaysUnread) {
  seed_and_peek_number(3);
  scripted_console console("x5\n");
  EXPECT_EQ(answer_proc(answer_new_game), 0);
  EXPECT_EQ(console.flush_output(), prompt + result(1, 0, 0));
  EXPECT_EQ(console.unread(), "x5\n");
}

TEST(AnswerProc, NewGameStartsCountingAgain) {
  int number = seed_and_peek_number(9);
  scripted_console console("0 " + std::to_string(number));
  EXPECT_EQ(answer_proc(answer_new_game), 1);
  // The same seed draws the same number again, so the number typed after the 0 finds it, as entry
  // 1.
  seed_random(9);
  EXPECT_EQ(answer_proc(answer_new_game), 1);
  EXPECT_EQ(console.flush_output(),
            prompt + gave_up(number) + prompt + found(1, number));
}

}  // namespace
