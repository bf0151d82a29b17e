#!/bin/bash
# Holds a seeded game (tests/seeded_game.cc) to what it promises a script at
# the edges of its input:
#
#   input_edges.sh CANDIDATE...
#
# CANDIDATE... is the command, its words as separate arguments, such as
# build/seeded_game or wine build-windows/seeded_game.exe. A game that waits
# for good is stopped after a while and fails.
#
# - a score that ends in a lone CR, on a pipe still held open, is acted on at
#   once rather than when the writer goes on or goes away;
# - a file keeps what the game did not use for whoever reads it next.
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
# How long a game is given, where it takes a second at most.
patience=10

# The player's prompt, which follows the computer's first guess once scored;
# it ends in the first ASCII colon the game writes.
export LC_ALL=C
prompt=$(printf '猜不到的' | iconv -f UTF-8 -t BIG5)
mkfifo "$work/to_game" "$work/from_game"
timeout $patience "$@" 7 <"$work/to_game" >"$work/from_game" &
game=$!
# The input held open: the game sees no end, only the bytes written.
exec {to_game}>"$work/to_game" {from_game}<"$work/from_game"
printf 'y\n0a0b\r' >&"$to_game"
shown=
IFS= read -r -d : -t 5 shown <&"$from_game"
# The input ends only now, and the game plays out its turns.
exec {to_game}>&-
cat <&"$from_game" >/dev/null
exec {from_game}<&-
wait "$game"
status=$?
if [ "$status" != 0 ]; then
  echo "FAILED: exit status $status with a score ending in a lone CR"
  failed=1
elif [[ $shown == *"$prompt"* ]]; then
  echo "acted on a score ending in a lone CR at once"
else
  echo "FAILED: a score ending in a lone CR waited for more input"
  failed=1
fi

typed='n 0'
for _ in $(seq 9); do typed+=' 0a0b'; done
# The last score runs on into EXTRA, which is part of it.
printf '%s 0a0bEXTRA\nfor the next reader\n' "$typed" >"$work/input"
rest=$({
  timeout $patience "$@" 7 >/dev/null
  echo "status $?"
  cat
} <"$work/input")
if [ "$rest" = $'status 0\n\nfor the next reader' ]; then
  echo "left the rest of a file for the next reader"
else
  echo "FAILED: the next reader of the file got: $rest"
  failed=1
fi
exit $failed
