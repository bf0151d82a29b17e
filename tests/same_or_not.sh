# shellcheck shell=bash
# Sourced by the scripts that hold one build's dialogue against another's.
#
#   same_or_not EXPECTED GOT SAME DIFFERENT
#
# Says SAME where the two texts are equal; else says DIFFERENT, shows where
# they part, and sets failed to 1.
same_or_not() {
  if [ "$1" = "$2" ]; then
    echo "$3"
  else
    echo "$4"
    diff <(echo "$1") <(echo "$2") | head -20
    # The sourcing script's, which it exits with.
    # shellcheck disable=SC2034
    failed=1
  fi
}
