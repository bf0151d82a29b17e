// Makes the fixtures of the computer's guessing from the decision table as
// printed (decision_table.txt), by a walk of its own, independent of the
// game's table in src/:
//
//   table_walk guesses < decision_table.txt > guesses_by_number.txt
//   table_walk successors < decision_table.txt > successors_by_row.txt
//
// guesses: the guesses the table makes against each number a player can
// hold, scored truly. successors: the state each row leads to after each
// score a player can type, and after one malformed score.

#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using std::string;

struct test {
  string what;  // A, B or A+B
  int value;
  int next;
};

struct row {
  int guess = 0;
  std::vector<test> tests;
  int otherwise = 0;
};

// "B = 3 → 2; A+B = 3 → 3; otherwise → 9" or "→ 10".
row read_row(int guess, const string& successors) {
  row r;
  r.guess = guess;
  std::istringstream parts(successors);
  for (string part; std::getline(parts, part, ';');) {
    std::istringstream words(part);
    string first;
    words >> first;
    string arrow;
    if (first == "→") {
      words >> r.otherwise;
    } else if (first == "otherwise") {
      words >> arrow >> r.otherwise;
    } else {
      test t;
      t.what = first;
      string equals;
      words >> equals >> t.value >> arrow >> t.next;
      r.tests.push_back(t);
    }
  }
  return r;
}

std::map<int, row> read_table(std::istream& in) {
  std::map<int, row> table;
  for (string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int state = 0, guess = 0;
    fields >> state >> guess;
    string rest;
    std::getline(fields, rest);
    table[state] = read_row(guess, rest);
  }
  return table;
}

int next_of(const row& r, int a, int b) {
  for (const test& t : r.tests) {
    int quantity = t.what == "A" ? a : t.what == "B" ? b : a + b;
    if (quantity == t.value) return t.next;
  }
  return r.otherwise;
}

// A and B of guess against number, as a player who keeps number in mind.
void true_score(int number, int guess, int& a, int& b) {
  string n = std::to_string(number), g = std::to_string(guess);
  a = 0;
  b = 0;
  for (int i = 0; i < 3; ++i)
    if (g[i] == n[i])
      ++a;
    else if (n.find(g[i]) != string::npos)
      ++b;
}

bool is_number(int n) {
  string d = std::to_string(n);
  return d.find('0') == string::npos && d[0] != d[1] && d[0] != d[2] &&
         d[1] != d[2];
}

void write_guesses(const std::map<int, row>& table) {
  std::cout
      << "# Each number a player can hold, then the guesses the computer makes "
         "against\n"
         "# it from its decision table when every guess is scored truly. A "
         "line that\n"
         "# ends in its own number found it there; any other line is where "
         "the table\n"
         "# leaves the number to random guesses. Made by table_walk.cc from\n"
         "# decision_table.txt, the table as printed, and kept: a change to "
         "the table\n"
         "# that a player would see shows here.\n";
  for (int number = 123; number <= 987; ++number) {
    if (!is_number(number)) continue;
    std::cout << number;
    int state = 1;
    for (int turn = 1; turn <= 10 && table.count(state) != 0; ++turn) {
      const row& r = table.at(state);
      std::cout << ' ' << r.guess;
      int a, b;
      true_score(number, r.guess, a, b);
      if (a == 3) break;
      state = next_of(r, a, b);
    }
    std::cout << '\n';
  }
}

void write_successors(const std::map<int, row>& table) {
  const char* scores[] = {"0a0b", "0a1b", "0a2b", "0a3b", "1a0b", "1a1b",
                          "1a2b", "2a0b", "2a1b", "3a0b", "/a3b"};
  std::cout << "# Each row of the decision table: its state, its guess, then "
               "the state it\n"
               "# leads to after each of these scores, the last one "
               "malformed (A is the\n"
               "# code of / less that of 0, -1). Made by table_walk.cc from\n"
               "# decision_table.txt, the table as printed, and kept.\n"
               "# state guess";
  for (const char* score : scores) std::cout << ' ' << score;
  std::cout << '\n';
  for (const auto& [state, r] : table) {
    std::cout << state << ' ' << r.guess;
    for (const char* score : scores)
      std::cout << ' ' << next_of(r, score[0] - '0', score[2] - '0');
    std::cout << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  string what = argc == 2 ? argv[1] : "";
  if (what != "guesses" && what != "successors") {
    std::fputs("usage: table_walk guesses|successors < decision_table.txt\n",
               stderr);
    return 2;
  }
  std::map<int, row> table = read_table(std::cin);
  if (what == "guesses")
    write_guesses(table);
  else
    write_successors(table);
  return 0;
}
