#ifndef ABGAME_DIALOGUE_H
#define ABGAME_DIALOGUE_H

#include <cstddef>
#include <string>

// The game's dialogue as the player reads it, in UTF-8: each phrase once, for
// every test. The browser test reads the named texts here too.

inline const std::string question = "先答? (y (yes) or n (no)) ";
inline const std::string prompt =
    "猜不到的,請猜一不重覆且不含0之三位數 (例：123，中斷程式請輸入：0):";
// How the computer's guess prompt ends, whatever its guess.
inline const std::string score_prompt = "，請輸入此答案的結果：";
inline const std::string computer_guess = "  猜答案為 ";
// Heads the computer's number, shown on giving up and at the end.
inline const std::string answer_heading = "答案= ";

// Heads the line before each of the computer's turns.
inline const std::string order_heading = "次序= ";

inline std::string order(int n) {
  return order_heading + std::to_string(n) + "\n";
}

// The computer's guess prompt, its guess in it; a # in guess stands for any
// digit.
inline std::string computer_prompt(const std::string& guess) {
  return computer_guess + guess + score_prompt;
}

inline std::string result(int count, int a, int b) {
  return "答案次數= " + std::to_string(count) + "，結果=" + std::to_string(a) +
         "a" + std::to_string(b) + "b\n";
}

inline std::string found(int count, int number) {
  return "答案次數= " + std::to_string(count) + "，您猜對了，" +
         answer_heading + std::to_string(number) + "\n";
}

// Giving up shows the number with no line break after it.
inline std::string gave_up(int number) {
  return answer_heading + std::to_string(number);
}

inline std::string reveal(int number) { return gave_up(number) + "\n"; }

// Equal, but a # in the pattern takes any digit 1 to 9.
inline bool matches(const std::string& shown, const std::string& pattern) {
  if (shown.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    bool any_digit = pattern[i] == '#' && shown[i] >= '1' && shown[i] <= '9';
    if (!any_digit && shown[i] != pattern[i]) return false;
  }
  return true;
}

// Whether shown ends in what pattern matches.
inline bool ends_like(const std::string& shown, const std::string& pattern) {
  return shown.size() >= pattern.size() &&
         matches(shown.substr(shown.size() - pattern.size()), pattern);
}

#endif
