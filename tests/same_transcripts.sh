#!/bin/bash
# Plays every scripted game in tests/games with two builds and fails unless
# both write the same bytes. A game file NAME is SEED-what.txt: the input,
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
reference=$1
candidate=$2
failed=0
for game in "$games"/*.txt; do
  name=$(basename "$game")
  seed=${name%%-*}
  expected=$($reference "$seed" <"$game" | od -An -c)
  if [ "${CRLF:-0}" = 1 ]; then
    got=$($candidate "$seed" <"$game" | sed 's/\r$//' | od -An -c)
  else
    got=$($candidate "$seed" <"$game" | od -An -c)
  fi
  if [ "$expected" = "$got" ]; then
    echo "same: $name"
  else
    echo "DIFFERENT: $name"
    diff <(echo "$expected") <(echo "$got") | head -20
    failed=1
  fi
done
exit $failed
