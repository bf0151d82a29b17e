#!/bin/bash
# Plays every scripted game in tests/games with two builds and fails unless
# both write the same bytes, the candidate reading it once from the file and
# once through a pipe, and unless every run exits with status 0 having
# written something. A game file NAME is SEED-what.txt: the input, played
# with the generator seeded with SEED.
#
#   same_transcripts.sh REFERENCE... -- CANDIDATE...
#
# Each is a command, its words as separate arguments, that plays a seeded
# game (tests/seeded_game.cc) with the seed appended, such as
#   same_transcripts.sh build/seeded_game -- wine build-windows/seeded_game.exe
# With CRLF=1 the candidate's line ends are CRLF and count as LF.
set -uo pipefail
shopt -s extglob
export LC_ALL=C
games="$(dirname "$0")/games"
# shellcheck source=tests/same_or_not.sh
. "$(dirname "$0")/same_or_not.sh"
usage="usage: same_transcripts.sh REFERENCE... -- CANDIDATE..."
reference=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  reference+=("$1")
  shift
done
candidate=("${@:2}")
if [ ${#reference[@]} = 0 ] || [ ${#candidate[@]} = 0 ]; then
  echo "$usage" >&2
  exit 2
fi
# A game takes a second at most; one that waits for good is stopped.
patience=20
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A build not made yet is one line naming it and what makes it, not a
# failure for every game: each command's program must be there, and the
# seeded game it runs, as wine or node do.
missing() {
  local makes
  case $1 in
    *seeded_game.exe) makes='"Packages": scripts/install-deps windows && rm -rf build-windows && cmake --workflow --preset windows' ;;
    *seeded_game.js) makes='"The page": scripts/install-deps web && cmake --workflow --preset web' ;;
    *tarball*/seeded_game) makes='"Packages": scripts/install-deps tarball && rm -rf build-tarball && cmake --workflow --preset tarball' ;;
    *seeded_game) makes='"Test": scripts/install-deps test && cmake --workflow --preset test' ;;
    *) echo "same_transcripts.sh: no program $1" >&2; exit 2 ;;
  esac
  echo "same_transcripts.sh: no $1; README.md's line under $makes" >&2
  exit 2
}
present() {
  command -v "$1" >/dev/null || missing "$1"
  shift
  for word in "$@"; do
    [[ $word != *seeded_game?(.exe|.js) || -e $word ]] || missing "$word"
  done
}
present "${reference[@]}"
present "${candidate[@]}"

failed=0
# Runs one game, its output into the file given; false, and the test
# failed, unless it exits with status 0 having written something.
run() {
  local what=$1 output=$2
  shift 2
  local status=0
  timeout $patience "$@" >"$output" || status=$?
  # Every other game would wait as long.
  if [ "$status" = 124 ]; then
    echo "FAILED: $what: still running after $patience s; no other game played"
    exit 1
  elif [ "$status" != 0 ]; then
    echo "FAILED: $what: exit status $status"
  elif [ ! -s "$output" ]; then
    echo "FAILED: $what: nothing written"
  else
    return 0
  fi
  failed=1
  return 1
}
line_ends() {
  if [ "${CRLF:-0}" = 1 ]; then sed 's/\r$//'; else cat; fi
}
for game in "$games"/*.txt; do
  name=$(basename "$game")
  seed=${name%%-*}
  run "$name by the reference" "$work/expected" "${reference[@]}" "$seed" \
    <"$game" || continue
  expected=$(od -An -c "$work/expected")
  for way in file pipe; do
    if [ $way = file ]; then
      run "$name by the candidate from a file" "$work/got" \
        "${candidate[@]}" "$seed" <"$game" || continue
    else
      # A pipe, not a file, is the point here.
      run "$name by the candidate from a pipe" "$work/got" \
        "${candidate[@]}" "$seed" < <(cat "$game") || continue
    fi
    got=$(line_ends <"$work/got" | od -An -c)
    same_or_not "$expected" "$got" "same: $name from a $way" \
      "DIFFERENT: $name from a $way"
  done
done
exit $failed
