#!/bin/bash
# Plays every scripted game in tests/games with the Windows build in a
# console (tests/console_screen.cc) at several code pages, and fails unless
# the console shows, row by row, what the Linux build writes, converted from
# Big5, and keeps the code page it was given. Then checks that the game waits
# for Enter only in a console of its own, never with its input or output a
# pipe, that it says so on a row of its own, and that only an Enter pressed
# ends the wait; and that Ctrl-Z then Enter at a console ends the input.
#
#   console_screen.sh GAME SPLIT_GAME PLAYER_GAME REFERENCE... -- HELPER...
#
# GAME and SPLIT_GAME are the Windows seeded games, the second writing a byte
# at a time; PLAYER_GAME is abgame.exe. REFERENCE... is a command that plays
# a seeded game (tests/seeded_game.cc) with the seed appended, such as
# build/seeded_game; HELPER... runs console_screen.exe, as in
# wine build-windows/console_screen.exe; each has its words as separate
# arguments.
set -uo pipefail
export LC_ALL=C.UTF-8
games="$(dirname "$0")/games"
# shellcheck source=tests/same_or_not.sh
. "$(dirname "$0")/same_or_not.sh"
usage="usage: console_screen.sh GAME SPLIT_GAME PLAYER_GAME REFERENCE... -- HELPER..."
[ $# -ge 6 ] || { echo "$usage" >&2; exit 2; }
game=$1
split_game=$2
player_game=$3
shift 3
reference=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  reference+=("$1")
  shift
done
helper=("${@:2}")
if [ ${#reference[@]} = 0 ] || [ ${#helper[@]} = 0 ]; then
  echo "$usage" >&2
  exit 2
fi
# The helper bounds each game and each wait; this bounds the helper.
patience=90
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Rows as the console shows them, without trailing spaces; $(...) drops the
# empty rows at the end.
rows() { sed 's/ *$//'; }

# The console's screen for a game file, its input a pipe.
screen() {
  local code_page=$1 program=$2 seed=$3 input=$4
  # A pipe, not a file, is the point here.
  # shellcheck disable=SC2002
  cat "$input" |
    timeout $patience "${helper[@]}" screen "$code_page" "$program" "$seed"
}

check_screen() {
  local code_page=$1 program=$2 input=$3
  local name seed expected shown
  name=$(basename "$input")
  seed=${name%%-*}
  expected=$("${reference[@]}" "$seed" <"$input" | iconv -f BIG5 -t UTF-8 | rows)
  # Wine now and then fails to start a process at all, and then nothing
  # comes back, not even the code pages that end every screen; that start
  # is tried again. A screen shown wrong, or a failure the helper tells, is
  # never tried again; a game that did not end stops the checks at once, as
  # every other game would wait as long.
  local tries=1
  shown=$(screen "$code_page" "$program" "$seed" "$input")
  while [[ "$(tail -n 1 <<<"$shown")" != "code pages: "* &&
           $shown != *"console_screen: "* && $tries -lt 3 ]]; do
    echo "not started, tried again: $name at $code_page"
    tries=$((tries + 1))
    shown=$(screen "$code_page" "$program" "$seed" "$input")
  done
  if [[ $shown == *"console_screen: the program did not end"* ]]; then
    echo "FAILED: $name at $code_page did not end; no other game played"
    exit 1
  fi
  if [ "$(tail -n 1 <<<"$shown")" != "code pages: $code_page $code_page" ]; then
    echo "CODE PAGE CHANGED: $name at $code_page: $(tail -n 1 <<<"$shown")"
    failed=1
  fi
  shown=$(sed '$d' <<<"$shown" | rows)
  same_or_not "$expected" "$shown" \
    "shown right: $name at code page $code_page by ${program##*/}" \
    "SHOWN WRONG: $name at code page $code_page by ${program##*/}"
}

for input in "$games"/*.txt; do
  for code_page in 437 936 65001 950; do
    check_screen "$code_page" "$game" "$input"
  done
  # Every character split between two writes.
  check_screen 437 "$split_game" "$input"
done

# A short game, typed at the console (\r for Enter) or through a pipe: the
# player answers first, gives up, and the computer's first guess is right;
# or the computer's first guess is right and then the player gives up,
# which ends the game in the middle of a row. Only alone in the console,
# with both its input and output there, does the game wait for Enter at the
# end, on a row of its own, and neither an Enter typed ahead nor any key but
# Enter pressed ends it. The computer's number, random, shows as N.
while IFS='|' read -r where keys expected; do
  # Nothing at all back, not even the helper's reason, is wine failing to
  # start it, tried again as above.
  for _ in 1 2 3; do
    got=$(printf 'n\n0\n3a0b\n' |
      timeout $patience "${helper[@]}" "$where" "$keys" "$player_game" \
        2>"$work/errors" | sed 's/答案= [1-9]*/答案= N/')
    if [ -n "$got" ] || [ -s "$work/errors" ]; then break; fi
    echo "not started, tried again: $where"
  done
  if [ "$got" = "$(printf '%b' "$expected")" ]; then
    echo "in a console, $where, keys ${keys:-none}: $(tail -n 1 <<<"$got")"
  else
    echo "IN A CONSOLE, $where, keys ${keys:-none}: $got$(cat "$work/errors")"
    failed=1
  fi
done <<'EOF'
alone|n\r0\r3a0b\r|waits for Enter\n  猜答案為 136，請輸入此答案的結果：3a0b\n按 Enter 鍵結束\nwaits on after other keys\nexited after Enter
alone|n\r0\r3a0b\r\r|waits for Enter\n  猜答案為 136，請輸入此答案的結果：3a0b\n按 Enter 鍵結束\nwaits on after other keys\nexited after Enter
alone|y\r3a0b\r0\r|waits for Enter\n答案= N\n按 Enter 鍵結束\nwaits on after other keys\nexited after Enter
shared|n\r0\r3a0b\r|exited
shared|^Z\r|exited
alone-output-pipe|n\r0\r3a0b\r|exited
alone-input-pipe||exited
EOF
exit $failed
