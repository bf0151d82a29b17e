#!/bin/bash
# scripts/install-deps run by a user whose sudo asks for a password that no
# one can type, or refuses: it must say what to run as root and fail, without
# a prompt and without running apt-get.
#   tests/install_deps_test.sh INSTALL_DEPS
set -euo pipefail
install_deps=$1
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT

# A user (uid 1000) who lacks clang-format, with a sudo that refuses -n and
# notes any other call, and an apt-get that notes being called.
fake_command() {
  printf '#!/bin/sh\n%s\n' "$2" >"$fake/$1"
  chmod +x "$fake/$1"
}
fake_command id 'echo 1000'
fake_command dpkg-query 'exit 1'
# The fakes' own $1 and $* expand when they run, not here.
# shellcheck disable=SC2016
fake_command sudo '[ "$1" = -n ] && { echo "sudo: a password is required" >&2; exit 1; }
echo "sudo $*" >>"'"$fake"'/calls"; exit 1'
fake_command apt-get 'echo "apt-get $*" >>"'"$fake"'/calls"'

status=0
message=$(PATH="$fake:$PATH" "$install_deps" format </dev/null 2>&1) ||
  status=$?
expected="install-deps: sudo wants a password and none can be typed here;\
 as root, run: apt-get install clang-format"
fail() { echo "FAILED: $*" >&2; exit 1; }
[ "$status" = 1 ] || fail "exit status $status, not 1"
[ "$message" = "$expected" ] || fail "said: $message"
[ ! -e "$fake/calls" ] || fail "called: $(cat "$fake/calls")"
echo "install-deps without sudo rights: exit status 1, and: $message"
