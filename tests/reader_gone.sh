#!/bin/bash
# Holds a seeded game (tests/seeded_game.cc) to exit status 0 when the reader
# of its output goes away:
#
#   reader_gone.sh CANDIDATE...
#
# - the reader gone before the game starts, the input a pipe held open: the
#   game ends at once with status 0, without waiting for a byte;
# - the reader gone in the middle of a game, the input held open: the same;
# - the reader gone before the game starts, the input a file: status 0, and
#   the whole file left for whoever reads it next;
# - yes 123 | CANDIDATE | head -c 10: status 0;
# - a full device for output, which is not a reader gone, the input a file:
#   status 0, and the file read to its end, as with a reader.
# CANDIDATE... is the command, its words as separate arguments, such as
# build/seeded_game or wine build-windows/seeded_game.exe. A game that waits
# is stopped after a while and fails.
set -uo pipefail
export LC_ALL=C
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
# A game that waits on its input would wait for ever; this is how long it is
# given, where it takes a second at most.
patience=10

check() {
  local what=$1 status=$2
  if [ "$status" = 0 ]; then
    echo "exit status 0: $what"
  else
    echo "FAILED: exit status $status: $what"
    failed=1
  fi
}

mkfifo "$work/in" "$work/out"

# Opened for reading and writing, the output FIFO has a reader until that
# descriptor closes; the game's descriptor then has none.
gone_output() {
  # shellcheck disable=SC2094
  exec 4<>"$work/out" 5>"$work/out" 4<&-
}

gone_output
timeout $patience "$@" 5 <"$work/in" >&5 &
exec 3>"$work/in" 5>&-
wait $!
check "reader gone at the start, input held open" $?
exec 3>&-

# The game shows its question, is read, and then loses its reader before the
# reply comes.
timeout $patience "$@" 5 <"$work/in" >"$work/out" &
exec 3>"$work/in" 4<"$work/out"
question=$(printf '先答? (y (yes) or n (no)) ' | iconv -f UTF-8 -t BIG5)
if ! head -c ${#question} <&4 | cmp -s - <(printf '%s' "$question"); then
  echo "FAILED: the question did not come"
  failed=1
fi
exec 4<&-
printf 'n\n' >&3
wait $!
check "reader gone in the middle, input held open" $?
exec 3>&-

printf 'n\n123\n0a0b\n' >"$work/input"
gone_output
rest=$({ timeout $patience "$@" 5 >&5; echo "status $?"; cat; } <"$work/input")
exec 5>&-
if [ "$rest" = $'status 0\nn\n123\n0a0b' ]; then
  echo "left the whole file for the next reader"
else
  echo "FAILED: after the game the file gave: $rest"
  failed=1
fi

yes 123 | timeout $patience "$@" 5 | head -c 10 >/dev/null
check "yes 123 | game | head -c 10" "${PIPESTATUS[1]}"

rest=$({ timeout $patience "$@" 5 >/dev/full; echo "status $?"; cat; } <"$work/input")
if [ "$rest" = 'status 0' ]; then
  echo "read the whole file with a full device for output"
else
  echo "FAILED: with a full device for output the file gave: $rest"
  failed=1
fi
exit $failed
