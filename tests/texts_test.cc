/*
 * Compares each listed game text, byte for byte, with the Big5 conversion of the same characters
 * written out readably here.
 */
#include "texts.h"

#include <gtest/gtest.h>

#include <string>

#include "big5.h"

namespace {

TEST(Texts, AreTheBig5BytesOfTheirCharacters) {
  const struct {
    const char* bytes;
    const char* characters;
  } cases[] = {
      {text_first_question, "先答? (y (yes) or n (no)) "},
      {text_order, "次序= "},
      {text_cannot_guess, "猜不到的"},
      {text_guess_prompt,
       ",請猜一不重覆且不含0之三位數 (例：123，中斷程式請輸入：0):"},
      {text_entry_count, "答案次數= "},
      {text_found, "，您猜對了，答案= "},
      {text_result, "，結果="},
      {text_answer, "答案= "},
      {text_computer_guess, "  猜答案為 "},
      {text_score_prompt, "，請輸入此答案的結果："},
      {text_press_enter, "按 Enter 鍵結束"},
  };
  for (const auto& c : cases) {
    // Every case fails at the same line, so the trace tells which text was wrong.
    SCOPED_TRACE(c.characters);
    // Wrapping bytes in std::string compares contents, not addresses.
    EXPECT_EQ(std::string(c.bytes), big5(c.characters));
  }
}

}  // namespace
