#!/bin/bash
# Plays every scripted game in tests/games with two builds and fails unless
# both write the same bytes, the candidate reading it once from the file and
# once through a pipe. A game file NAME is SEED-what.txt: the input,
# played with the generator seeded with SEED.
#
#   same_transcripts.sh REFERENCE CANDIDATE
#
# Each is a command that plays a seeded game (tests/seeded_game.cc) with the
# seed appended, such as "build/seeded_game" or "wine build-windows/seeded_game.exe".
# With CRLF=1 the candidate's line ends are CRLF and count as LF.
set -uo pipefail
export LC_ALL=C
games="$(dirname "$0")/games"
# shellcheck source=tests/same_or_not.sh
. "$(dirname "$0")/same_or_not.sh"
reference=$1
candidate=$2
failed=0
# The candidate's dialogue with the game file given as a file or a pipe.
play() {
  local way=$1 seed=$2 game=$3
  if [ "$way" = file ]; then
    $candidate "$seed" <"$game"
  else
    # A pipe, not a file, is the point here.
    # shellcheck disable=SC2002
    cat "$game" | $candidate "$seed"
  fi
}
line_ends() {
  if [ "${CRLF:-0}" = 1 ]; then sed 's/\r$//'; else cat; fi
}
for game in "$games"/*.txt; do
  name=$(basename "$game")
  seed=${name%%-*}
  expected=$($reference "$seed" <"$game" | od -An -c)
  for way in file pipe; do
    got=$(play $way "$seed" "$game" | line_ends | od -An -c)
    same_or_not "$expected" "$got" "same: $name from a $way" \
      "DIFFERENT: $name from a $way"
  done
done
exit $failed
