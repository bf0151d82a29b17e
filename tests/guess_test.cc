#include "guess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "big5.h"
#include "dialogue.h"
#include "random.h"
#include "scripted_console.h"

namespace {

using std::string;
using std::vector;

bool is_three_distinct_digits(int n) {
  int hundreds = n / 100, tens = n / 10 % 10, ones = n % 10;
  return n >= 100 && n <= 999 && hundreds != 0 && tens != 0 && ones != 0 &&
         hundreds != tens && hundreds != ones && tens != ones;
}

TEST(DecisionTable, EveryRowGuessesAndLeadsSomewhere) {
  // The 187 rows printed, and 144, 145 and 196, which end the branches of
  // rows 142 and 22.
  ASSERT_EQ(decision_table_rows, 190);
  int with_tests = 0;
  int to_random = 0;
  for (int i = 0; i < decision_table_rows; ++i) {
    const table_row& row = decision_table[i];
    SCOPED_TRACE(testing::Message() << "row " << row.state);
    if (i > 0) {
      EXPECT_GT(row.state, decision_table[i - 1].state);
    }
    EXPECT_TRUE(is_three_distinct_digits(row.guess));
    bool ended = false;
    int tests = 0;
    for (const table_test& test : row.tests) {
      if (test.next == 0) {
        ended = true;
        continue;
      }
      EXPECT_FALSE(ended) << "a test after the end";
      EXPECT_GE(test.value, 1);
      EXPECT_LE(test.value, 3);
      EXPECT_NE(find_row(test.next), nullptr);
      ++tests;
    }
    if (tests > 0) ++with_tests;
    if (row.otherwise == random_state) {
      ++to_random;
    } else {
      EXPECT_NE(find_row(row.otherwise), nullptr);
    }
    EXPECT_EQ(find_row(row.state), &row);
  }
  EXPECT_EQ(with_tests, 47);
  // The 79 rows printed that lead to the random state, and rows 145 and 196.
  EXPECT_EQ(to_random, 81);
  EXPECT_EQ(find_row(random_state), nullptr);
}

// Scores a guess as a player who keeps number in mind and answers truly.
string true_score(int number, int guess) {
  string n = std::to_string(number), g = std::to_string(guess);
  int a = 0, common = 0;
  for (int i = 0; i < 3; ++i) {
    if (g[i] == n[i]) ++a;
    if (n.find(g[i]) != string::npos) ++common;
  }
  return std::to_string(a) + "a" + std::to_string(common - a) + "b";
}

// The guesses the computer shows in text, in order: the number after each
// heading of its guess prompt, heading in text's encoding.
vector<int> guesses_shown(const string& text, const string& heading) {
  vector<int> guesses;
  for (std::size_t at = text.find(heading); at != string::npos;
       at = text.find(heading, at + 1))
    guesses.push_back(std::stoi(text.substr(at + heading.size())));
  return guesses;
}

// Input that answers each of the computer's guesses as it appears, with the
// true score of the number, and remembers the guesses.
class honest_player : public console_input {
 public:
  honest_player(int number, const text_output& shown)
      : number_(number), shown_(shown) {}
  vector<int> guesses;

  std::size_t read(char* bytes, std::size_t size) override {
    vector<int> shown = guesses_shown(shown_.written, big5(computer_guess));
    // Without a guess it has not answered, the player has nothing to type.
    if (shown.size() == guesses.size()) return 0;
    guesses.push_back(shown.back());
    return (true_score(number_, shown.back()) + "\n").copy(bytes, size);
  }

 private:
  int number_;
  const text_output& shown_;
};

vector<int> guesses_against(int number, int turns) {
  text_output shown;
  honest_player player(number, shown);
  console_attach(player, shown);
  int found = guess_proc(guess_new_game);
  for (int turn = 1; turn < turns && found == 0; ++turn)
    found = guess_proc(guess_turn);
  console_detach();
  return player.guesses;
}

TEST(GuessProc, FollowsTheTableToTrueScores) {
  const struct {
    int number;
    vector<int> guesses;
  } cases[] = {
      {361, {136, 361}},
      {613, {136, 361, 613}},
      {236, {136, 163, 289, 236}},
      {123, {136, 163, 289, 162, 123}},
      {457, {136, 289, 457}},
      {196, {136, 163, 139, 316, 196}},
      {589, {136, 289, 298, 489, 589}},
      {789, {136, 289, 298, 489, 589, 789}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(guesses_against(c.number, 10), c.guesses);
  }
}

TEST(GuessProc, FallsBackToRandomWhereTheTableEnds) {
  seed_random(1);
  vector<int> guesses = guesses_against(245, 7);
  ASSERT_EQ(guesses.size(), 7u);
  EXPECT_EQ(vector<int>(guesses.begin(), guesses.begin() + 6),
            (vector<int>{136, 289, 457, 549, 275, 784}));
  EXPECT_TRUE(is_three_distinct_digits(guesses[6])) << guesses[6];
}

// How the fixed strategy fares against each number a player can hold: at
// which guess it finds the number, or after how many guesses it is left to
// guess at random.
TEST(GuessProc, FindsEachNumberOrLeavesItToChance) {
  std::map<std::pair<string, int>, int> profile;
  for (int number = 123; number <= 987; ++number) {
    if (!is_three_distinct_digits(number)) continue;
    int state = 1;
    int table_guesses = 0;
    std::pair<string, int> outcome{"still in the table after", 10};
    for (int guess : guesses_against(number, 10)) {
      const table_row* row = find_row(state);
      if (row == nullptr) {
        outcome = {"random after", table_guesses};
        break;
      }
      ++table_guesses;
      ASSERT_EQ(guess, row->guess) << number << " guess " << table_guesses;
      string score = true_score(number, guess);
      if (score == "3a0b") {
        outcome = {"found at", table_guesses};
        break;
      }
      state = next_state(*row, score[0] - '0', score[2] - '0');
    }
    ++profile[outcome];
  }
  const std::map<std::pair<string, int>, int> expected = {
      {{"found at", 1}, 1},      {{"found at", 2}, 4},
      {{"found at", 3}, 9},      {{"found at", 4}, 24},
      {{"found at", 5}, 42},     {{"found at", 6}, 32},
      {{"found at", 7}, 6},      {{"random after", 2}, 179},
      {{"random after", 3}, 71}, {{"random after", 4}, 10},
      {{"random after", 5}, 17}, {{"random after", 6}, 68},
      {{"random after", 7}, 41},
  };
  EXPECT_EQ(profile, expected);
}

// A fixture's lines of data, and its comments, which say what they hold.
struct fixture {
  vector<string> comments;
  vector<string> lines;
};

fixture read_fixture(const string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  fixture read;
  for (string line; std::getline(in, line);)
    (line.empty() || line[0] == '#' ? read.comments : read.lines)
        .push_back(line);
  return read;
}

// Holds got against the fixture at path. Where they differ, what the game
// does goes to the build folder in the fixture's format, under the fixture's
// name with .got after it, for a look or to be copied over the fixture.
void expect_fixture(const string& path, const vector<string>& got) {
  fixture expected = read_fixture(path);
  string got_path = string(FIXTURE_GOT_FOLDER) + "/" +
                    path.substr(path.find_last_of('/') + 1) + ".got";
  if (got == expected.lines) {
    std::remove(got_path.c_str());
    return;
  }
  std::ofstream out(got_path);
  for (const string& line : expected.comments) out << line << "\n";
  for (const string& line : got) out << line << "\n";
  std::size_t at = 0;
  while (at < got.size() && at < expected.lines.size() &&
         got[at] == expected.lines[at])
    ++at;
  ADD_FAILURE() << "the game differs from " << path << " at its line of data "
                << at + 1 << ": "
                << (at < got.size() ? got[at] : string("(none)"))
                << "\nwhat the game does is in " << got_path;
}

// The guesses against number that come from the table, after the number, as
// a line of guesses_by_number.txt.
string table_guesses(int number) {
  vector<int> guesses = guesses_against(number, 10);
  string line = std::to_string(number);
  int state = 1;
  std::size_t from_table = 0;
  bool found = false;
  for (int guess : guesses) {
    const table_row* row = find_row(state);
    if (row == nullptr) break;
    ++from_table;
    line += " " + std::to_string(guess);
    string score = true_score(number, guess);
    found = score == "3a0b";
    if (found) break;
    state = next_state(*row, score[0] - '0', score[2] - '0');
  }
  // Found, the computer guesses no more; left to chance, random guesses
  // follow the table's.
  EXPECT_EQ(guesses.size() > from_table, !found) << line;
  return line;
}

// The guesses against each number, as the table was printed: a change that
// trades one number's outcome for another's, or only changes a guess the
// player sees, leaves the profile above as it is but shows here.
TEST(GuessProc, MakesTheSameGuessesAgainstEachNumber) {
  seed_random(1);
  vector<string> got;
  for (int number = 123; number <= 987; ++number)
    if (is_three_distinct_digits(number)) got.push_back(table_guesses(number));
  EXPECT_EQ(got.size(), 9u * 8 * 7);
  expect_fixture(GUESSES_BY_NUMBER_PATH, got);
}

// Every row's guess and where each score leads from it, those that no true
// score reaches included: the scores a player can type, A and B from 0 to 3,
// and a malformed one, whose A is -1.
TEST(DecisionTable, EachRowLeadsWhereThePrintedTableSays) {
  const char* scores[] = {"0a0b", "0a1b", "0a2b", "0a3b", "1a0b", "1a1b",
                          "1a2b", "2a0b", "2a1b", "3a0b", "/a3b"};
  vector<string> got;
  for (int state = 0; state <= random_state; ++state) {
    const table_row* row = find_row(state);
    if (row == nullptr) continue;
    string line = std::to_string(state) + " " + std::to_string(row->guess);
    for (const char* score : scores)
      line += " " +
              std::to_string(next_state(*row, score[0] - '0', score[2] - '0'));
    got.push_back(line);
  }
  expect_fixture(SUCCESSORS_BY_ROW_PATH, got);
}

// The guesses made when the computer's guesses get these scores in turn.
vector<int> guesses_for(const string& scores) {
  scripted_console console(scores);
  guess_proc(guess_new_game);
  for (char c : scores)
    if (c == ' ') guess_proc(guess_turn);
  return guesses_shown(console.flush_output(), computer_guess);
}

TEST(GuessProc, FirstTestThatHoldsDecides) {
  const struct {
    string scores;
    vector<int> guesses;
  } cases[] = {
      {"0a3b 0a0b 0a0b", {136, 361, 613}},
      {"1a2b 0a0b 0a0b", {136, 163, 631}},
      {"2a0b 0a2b 1a0b", {136, 163, 289}},
      {"0a0b 1a0b 0a0b 0a0b", {136, 289, 457, 254}},
      {"0a0b 0a1b 0a0b", {136, 289, 497}},
      // es: A = 53 and B = -48, for which no test of the first row holds.
      {"es 0a0b 0a0b 0a0b", {136, 289, 457, 475}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scores);
    EXPECT_EQ(guesses_for(c.scores), c.guesses);
  }
}

TEST(GuessProc, ThreeAFoundItAndTheTableStillMoves) {
  scripted_console console("3a0b 0a0b");
  EXPECT_EQ(guess_proc(guess_new_game), 1);
  EXPECT_EQ(guess_proc(guess_turn), 1);
  EXPECT_NE(console.flush_output().find(computer_prompt("163")), string::npos);
  EXPECT_EQ(guess_proc(guess_new_game), 0);
}

// 0a3b, 0a0b and 0a0b take the table through rows 1, 2 and 10 to its end;
// the fourth guess is random, and only three A in its score find the number,
// whatever follows them.
TEST(GuessProc, ARandomGuessScoredThreeAEndsTheGuessing) {
  const struct {
    string score;
    int found;
  } cases[] = {{"3a0b", 1}, {"0a3b", 0}, {"3", 1}, {"3a1b", 1}, {"3x", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    scripted_console console("0a3b 0a0b 0a0b " + c.score + " 0a0b");
    EXPECT_EQ(guess_proc(guess_new_game), 0);
    EXPECT_EQ(guess_proc(guess_turn), 0);
    EXPECT_EQ(guess_proc(guess_turn), 0);
    EXPECT_EQ(guess_proc(guess_turn), c.found);
    // The answer stands for the rest of the game.
    EXPECT_EQ(guess_proc(guess_turn), c.found);
    EXPECT_NE(console.flush_output().find(computer_prompt("613")),
              string::npos);
  }
}

TEST(GuessProc, RandomGuessesHaveNoZeroAndRarelyRepeat) {
  seed_random(42);
  string scores = "0a3b 0a3b 0a3b";
  for (int i = 0; i < 2000; ++i) scores += " 0a0b";
  scripted_console console(scores);
  guess_proc(guess_new_game);
  guess_proc(guess_turn);
  guess_proc(guess_turn);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    console.output.written.clear();
    ASSERT_EQ(guess_proc(guess_turn), 0);
    string shown = console.flush_output();
    ASSERT_TRUE(matches(shown, computer_prompt("###"))) << shown;
    int guess = guesses_shown(shown, computer_guess).at(0);
    EXPECT_TRUE(is_three_distinct_digits(guess)) << guess;
    seen.insert(guess);
  }
  EXPECT_GT(seen.size(), 400u);
}

TEST(GiveGuess, ShowsTheGuessAndReadsTheScore) {
  const struct {
    string typed;
    int a;
    int b;
  } cases[] = {
      {"1a2b", 1, 2}, {"1A2B", 1, 2}, {"1,2", 1, 2},
      {"102", 1, 2},  {"2a", 2, -48}, {"2", 2, -48},
      {"", -48, -48}, {"a", 49, -48}, {"\xa4\x40\xa4\x41", -140, -140},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.typed));
    scripted_console console(c.typed);
    int a = 0, b = 0;
    give_guess(528, a, b);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(console.flush_output(), computer_prompt("528"));
  }
}

}  // namespace
