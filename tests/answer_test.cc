#include "answer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "random.h"
#include "test_console.h"

namespace {

using std::string;

TEST(ScoreGuess, CountsEachGuessedDigitOnItsOwn) {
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
    int hundreds = c.number / 100;
    int tens = c.number / 10 % 10;
    int ones = c.number % 10;
    int a = -1;
    int b = -1;
    score_guess(c.guess, ones, tens, hundreds, a, b);
    EXPECT_EQ(a, c.a) << c.number << " " << c.guess;
    EXPECT_EQ(b, c.b) << c.number << " " << c.guess;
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
  EXPECT_EQ(seen.size(), 9u * 8 * 7);
}

TEST(AnswerProc, ScoresCountsAndFindsTheNumber) {
  int number = number_for_seed(11);
  string miss = guess_missing(number);
  scripted_console console(miss + "\n" + miss + "\n" + std::to_string(number) +
                           "\n" + "999\n");
  EXPECT_EQ(answer_proc(answer_new_game), 0);
  EXPECT_EQ(answer_proc(answer_turn), 0);
  EXPECT_EQ(answer_proc(answer_turn), 1);
  // Once found, a turn neither asks nor reads.
  EXPECT_EQ(answer_proc(answer_turn), 1);
  EXPECT_EQ(console.written(), prompt + "答案次數= 1，結果=0a0b\n" + prompt +
                                   "答案次數= 2，結果=0a0b\n" + prompt +
                                   "答案次數= 3，您猜對了，答案= " +
                                   std::to_string(number) + "\n");
  EXPECT_EQ(console.unread(), "\n999\n");
}

TEST(AnswerProc, ZeroOrTheEndOfInputGivesUp) {
  const string endings[] = {"0\n", "000", "-0", "+0 5", "", "  \n", "-"};
  for (const string& typed : endings) {
    string number = std::to_string(number_for_seed(5));
    scripted_console console(typed);
    EXPECT_EQ(answer_proc(answer_new_game), 1) << '"' << typed << '"';
    EXPECT_EQ(answer_proc(answer_turn), 1);
    EXPECT_EQ(answer_proc(answer_reveal), 1);
    EXPECT_EQ(console.written(),
              prompt + "答案= " + number + "答案= " + number + "\n");
  }
}

TEST(AnswerProc, EntryWithoutDigitsScoresNothingAndStaysUnread) {
  number_for_seed(3);
  scripted_console console("x5\n");
  EXPECT_EQ(answer_proc(answer_new_game), 0);
  EXPECT_EQ(console.written(), prompt + "答案次數= 1，結果=0a0b\n");
  EXPECT_EQ(console.unread(), "x5\n");
}

TEST(AnswerProc, NewGameStartsCountingAgain) {
  int number = number_for_seed(9);
  scripted_console console("0 " + std::to_string(number));
  EXPECT_EQ(answer_proc(answer_new_game), 1);
  seed_random(9);
  EXPECT_EQ(answer_proc(answer_new_game), 1);
  EXPECT_EQ(console.written(), prompt + "答案= " + std::to_string(number) +
                                   prompt + "答案次數= 1，您猜對了，答案= " +
                                   std::to_string(number) + "\n");
}

}  // namespace
