#ifndef ABGAME_TEXTS_H
#define ABGAME_TEXTS_H

// Every text the player sees, in the Big5 bytes the console gets, with its
// characters above it. The bytes stand as escapes, never as Big5 typed into
// the source, since the second byte of a Big5 character can be an ASCII
// character on its own: the { of 程 (\xb5\x7b) would open a field of a
// formatting library, and the \ of 功 (\xa5\x5c) would escape what follows
// it in a literal or a shell's printf. Numbers and line breaks are written
// between the pieces, so no text goes through a format. A hex escape takes
// every hex digit after it, so a literal is split where a digit or a letter
// from a to f follows an escape, as in "\xa7\x74" "0".

// Asked once, before the first turn; the reply is one byte.
// "先答? (y (yes) or n (no)) "
inline constexpr char text_first_question[] =
    "\xa5\xfd\xb5\xaa? (y (yes) or n (no)) ";

// Then the place of the computer's turn and a line break.
// "次序= "
inline constexpr char text_order[] = "\xa6\xb8\xa7\xc7= ";

// Opens the player's prompt.
// "猜不到的"
inline constexpr char text_cannot_guess[] = "\xb2\x71\xa4\xa3\xa8\xec\xaa\xba";

// The rest of the player's prompt.
// ",請猜一不重覆且不含0之三位數 (例：123，中斷程式請輸入：0):"
inline constexpr char text_guess_prompt[] =
    ",\xbd\xd0\xb2\x71\xa4\x40\xa4\xa3\xad\xab\xc2\xd0\xa5\x42\xa4\xa3\xa7\x74"
    "0\xa4\xa7\xa4\x54\xa6\xec\xbc\xc6 (\xa8\xd2\xa1\x47"
    "123\xa1\x41\xa4\xa4"
    "\xc2\x5f\xb5\x7b\xa6\xa1\xbd\xd0\xbf\xe9\xa4\x4a\xa1\x47"
    "0):";

// Then the number of entries so far.
// "答案次數= "
inline constexpr char text_entry_count[] = "\xb5\xaa\xae\xd7\xa6\xb8\xbc\xc6= ";

// Then the computer's number and a line break.
// "，您猜對了，答案= "
inline constexpr char text_found[] =
    "\xa1\x41\xb1\x7a\xb2\x71\xb9\xef\xa4\x46\xa1\x41\xb5\xaa\xae\xd7= ";

// Then the score, as in 1a2b, and a line break.
// "，結果="
inline constexpr char text_result[] = "\xa1\x41\xb5\xb2\xaa\x47=";

// Then the computer's number: a line break follows when it is shown at the
// end of the game, none when the player gives up.
// "答案= "
inline constexpr char text_answer[] = "\xb5\xaa\xae\xd7= ";

// Then the computer's guess.
// "  猜答案為 "
inline constexpr char text_computer_guess[] =
    "  \xb2\x71\xb5\xaa\xae\xd7\xac\xb0 ";

// The player types the score after it.
// "，請輸入此答案的結果："
inline constexpr char text_score_prompt[] =
    "\xa1\x41\xbd\xd0\xbf\xe9\xa4\x4a\xa6\xb9\xb5\xaa\xae\xd7\xaa\xba\xb5\xb2"
    "\xaa\x47\xa1\x47";

// Alone on the last line of a Windows console that closes when the game
// exits, until the player presses Enter.
// "按 Enter 鍵結束"
inline constexpr char text_press_enter[] =
    "\xab\xf6 Enter \xc1\xe4\xb5\xb2\xa7\xf4";

#endif
