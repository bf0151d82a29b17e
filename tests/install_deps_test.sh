#!/bin/bash
# scripts/install-deps against a fake apt, dpkg, sudo and luit:
# - run by a user whose sudo asks for a password that no one can type, it
#   must say what to run as root, naming the architecture to add to dpkg
#   for a package of another, and fail, without a prompt and without running
#   apt-get or dpkg;
# - asked for a purpose it does not know, it must say so;
# - run as root for one purpose after another on Debian 12 and 13, it must
#   ask apt for the packages each purpose lacks, never let apt remove one
#   but for the standalone luit that x11-utils' own luit replaces on Debian
#   12, leave a luit that shows the game, and add an architecture that a
#   package needs, saying so first, before apt's lists are fetched.
#   tests/install_deps_test.sh INSTALL_DEPS
set -euo pipefail
install_deps=$1
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
# The fake machine in use: one for the user, then one for each case.
fake=$top/user
mkdir "$fake"
fail() { echo "FAILED: $*" >&2; exit 1; }

# Only the fakes and the few real tools that install-deps and the fakes use
# are on the PATH, so that no real luit, apt or sudo is found. dpkg is real
# but for its architectures: amd64, and those in $fake/architectures, where
# --add-architecture notes a call and says it is made.
real_dpkg=$(command -v dpkg)
fake_tools() {
  mkdir "$fake/bin"
  for tool in bash sh cat chmod cp env grep rm sed tr; do
    ln -s "$(command -v "$tool")" "$fake/bin/$tool"
  done
  # shellcheck disable=SC2016
  fake_command dpkg 'state='"$fake"'
  case $1 in
    --print-architecture) echo amd64 ;;
    --print-foreign-architectures) cat $state/architectures 2>/dev/null || true ;;
    --add-architecture) echo "$2" >>$state/architectures
      echo "dpkg $*" >>$state/calls; echo "(dpkg adds $2)" ;;
    *) exec '"$real_dpkg"' "$@" ;;
  esac'
}
fake_command() {
  printf '#!/bin/sh\n%s\n' "$2" >"$fake/bin/$1"
  chmod +x "$fake/bin/$1"
}
fake_tools
run_install_deps() {
  PATH="$fake/bin" "$install_deps" "$@" </dev/null
}

# A user (uid 1000) who lacks every package, with a sudo that refuses -n and
# notes any other call, and an apt-get that notes being called.
fake_command id 'echo 1000'
fake_command dpkg-query 'exit 1'
fake_command apt-cache 'exit 0'
# The fakes' own $1 and $* expand when they run, not here.
# shellcheck disable=SC2016
fake_command sudo '[ "$1" = -n ] && { echo "sudo: a password is required" >&2; exit 1; }
echo "sudo $*" >>"'"$fake"'/calls"; exit 1'
fake_command apt-get 'echo "apt-get $*" >>"'"$fake"'/calls"'

# Each case: the purpose, and the commands to run as root.
user_cases=(
  "format|apt-get update && apt-get install --no-install-recommends\
 clang-format git"
  "windows32|dpkg --add-architecture i386 && apt-get update && apt-get install\
 --no-install-recommends cmake make g++-mingw-w64-i686 wine wine32:i386 unzip"
)
for user_case in "${user_cases[@]}"; do
  IFS='|' read -r purpose commands <<<"$user_case"
  status=0
  message=$(run_install_deps "$purpose" 2>&1) || status=$?
  expected="install-deps: sudo wants a password and none can be typed here;\
 as root, run: $commands"
  [ "$status" = 1 ] || fail "$purpose: exit status $status, not 1"
  [ "$message" = "$expected" ] || fail "$purpose: said: $message"
  [ ! -e "$fake/calls" ] || fail "$purpose: called: $(cat "$fake/calls")"
  echo "install-deps $purpose without sudo rights: exit status 1, and: $message"
done

# A purpose it does not know is named as such, before the list of those it
# knows.
status=0
message=$(run_install_deps bogus 2>&1) || status=$?
[ "$status" = 2 ] || fail "an unknown purpose: exit status $status, not 2"
[ "$(head -n 1 <<<"$message")" = "install-deps: unknown purpose 'bogus'" ] ||
  fail "an unknown purpose: said: $message"
grep -q '^usage: ' <<<"$message" || fail "an unknown purpose: no usage"
echo "install-deps bogus: exit status 2, and: $(head -n 1 <<<"$message")"

# Root, on a release whose x11-utils is x11_utils_version. The packages
# installed are the lines of $fake/installed; luit is a fake that says its
# version, there while a package brings it. apt-get installs what it is
# asked, and Chromium brings x11-utils; on Debian 12 the luit package breaks
# x11-utils, so apt would remove one for the other, which a dry run shows
# and --no-remove refuses. apt knows a package of another architecture only
# from lists fetched once dpkg has that architecture.
fake_root() {
  fake_command id 'echo 0'
  # shellcheck disable=SC2016
  fake_command dpkg-query 'package=$3
  grep -qx "$package" "'"$fake"'/installed" || exit 1
  case $2 in
    *Status*) printf "install ok installed" ;;
    *) [ "$package" = x11-utils ] && cat "'"$fake"'/x11_utils_version" || echo 1 ;;
  esac'
  # shellcheck disable=SC2016
  fake_command apt-cache 'printf "  Candidate: %s\n" "$(cat "'"$fake"'/x11_utils_version")"'
  # shellcheck disable=SC2016
  fake_command apt-get 'state='"$fake"'
  while [ "${1#-o}" != "$1" ]; do shift 2; done
  case $1 in
    update) cp $state/architectures $state/listed 2>/dev/null; exit 0 ;;
    -s) dry_run=1; shift ;;
  esac
  shift
  packages=" $* "
  for package in $packages; do
    case $package in *:*)
      grep -qx "${package#*:}" $state/listed 2>/dev/null || {
        echo "E: Unable to locate package $package" >&2; exit 100; } ;;
    esac
  done
  case $packages in *" chromium "*) packages="$packages x11-utils " ;; esac
  old_x11_utils=
  dpkg --compare-versions "$(cat $state/x11_utils_version)" lt 7.7+6 &&
    old_x11_utils=1
  breaks=
  if [ -n "$old_x11_utils" ]; then
    case $packages in *" luit "*) grep -qx x11-utils $state/installed && breaks=1 ;; esac
    case $packages in *" x11-utils "*) grep -qx luit $state/installed && breaks=1 ;; esac
  fi
  if [ -n "${dry_run:-}" ]; then
    [ -z "$breaks" ] || echo "Remv luit [2.0]"
    exit 0
  fi
  echo "install $*" >>$state/calls
  case $packages in
    *" luit- "*) breaks= ;;
    *" --no-remove "*) [ -z "$breaks" ] || {
      echo "E: Packages need to be removed but remove is disabled." >&2
      exit 100; } ;;
  esac
  case $packages in
    *" luit- "*) sed -i /^luit\$/d $state/installed; rm $state/bin/luit ;;
  esac
  for package in $packages; do
    case $package in -*|*-) continue ;; esac
    echo $package >>$state/installed
    version=
    case $package in
      luit) version=2.0 ;;
      x11-utils) [ -z "$old_x11_utils" ] || version=1.1.1 ;;
    esac
    [ -z "$version" ] || {
      printf "#!/bin/sh\necho \"luit - $version\"\n" >$state/bin/luit
      chmod +x $state/bin/luit; }
  done'
}

# Each case: the Debian release, the packages installed before, the
# purposes in turn, and apt-get's install calls and dpkg's added
# architectures in turn, each a pattern, as
# "install -y --no-install-recommends [--no-remove] PACKAGES" or
# "dpkg --add-architecture ARCHITECTURE".
asked="install -y --no-install-recommends --no-remove"
web_test="emscripten nodejs node-terser binaryen npm chromium firefox-esr fonts-arphic-uming"
windows32="cmake make g++-mingw-w64-i686 wine wine32:i386 unzip"
i386="dpkg --add-architecture i386"
arm64="dpkg --add-architecture arm64"
cases=(
  "12||play web-test|$asked cmake make g++ x11-utils xfonts-encodings;$asked $web_test"
  "12||web-test play|$asked cmake make $web_test;$asked g++ xfonts-encodings"
  "12|x11-utils|play|$asked cmake make g++ xfonts-encodings"
  "12|luit|web-test|install -y --no-install-recommends cmake make $web_test x11-utils xfonts-encodings luit-"
  "12||ci play|$i386;$arm64;$asked *;$asked xfonts-encodings"
  "12||luit play|$asked x11-utils xfonts-encodings;$asked cmake make g++"
  "13||play web-test|$asked cmake make g++ luit;$asked $web_test"
  "13||web-test play|$asked cmake make $web_test;$asked g++ luit"
  "13||ci play|$i386;$arm64;$asked *;$asked luit"
  "13||windows32 windows32 play|$i386;$asked $windows32;$asked g++ luit"
)
play_case() {
  local release before purposes expected purpose said calls shown i
  local -a wanted made
  IFS='|' read -r release before purposes expected <<<"$1"
  case $release in 12) echo 7.7+5 ;; *) echo 7.7+7 ;; esac \
    >"$fake/x11_utils_version"
  rm -f "$fake/calls" "$fake/bin/luit"
  : >"$fake/installed"
  for package in $before; do
    echo "$package" >>"$fake/installed"
    case $package in luit) shown=2.0 ;; x11-utils) shown=1.1.1 ;; esac
    printf '#!/bin/sh\necho "luit - %s"\n' "$shown" >"$fake/bin/luit"
    chmod +x "$fake/bin/luit"
  done
  said=
  for purpose in $purposes; do
    said+=$(run_install_deps "$purpose" 2>&1)$'\n' ||
      fail "Debian $release, $purposes: $purpose failed:"$'\n'"$said"
  done
  calls=$(cat "$fake/calls")
  IFS=';' read -r -a wanted <<<"$expected"
  IFS=$'\n' read -d '' -r -a made <<<"$calls" || true
  [ ${#made[@]} = ${#wanted[@]} ] ||
    fail "Debian $release${before:+ with $before}, $purposes: apt-get was asked:"$'\n'"$calls"
  for i in "${!wanted[@]}"; do
    # shellcheck disable=SC2053
    [[ ${made[i]} == ${wanted[i]} ]] ||
      fail "Debian $release${before:+ with $before}, $purposes: apt-get was asked:"$'\n'"$calls"
  done
  # What is left shows the game: luit 2.0, or luit 1.x with its encodings.
  shown=$(PATH="$fake/bin" luit -V 2>/dev/null) || fail "no luit left"
  case $shown in
    *" 1."*) grep -qx xfonts-encodings "$fake/installed" ||
      fail "Debian $release, $purposes: luit 1.x without xfonts-encodings" ;;
  esac
  if grep -q 'add-architecture' <<<"$calls"; then
    grep -B1 -Fx '(dpkg adds i386)' <<<"$said" | head -n 1 |
      grep -q "adding i386 to dpkg's architectures .*wine32:i386" ||
      fail "i386 added without a word first:"$'\n'"$said"
  fi
  if grep -q 'luit-' <<<"$calls"; then
    grep -q "replacing the luit package" <<<"$said" ||
      fail "the luit package replaced without a word:"$'\n'"$said"
  fi
  echo "Debian $release${before:+ with $before}, $purposes: ${calls//$'\n'/; }"
}

# Each case in a fake machine of its own, all at once; their reports in
# order.
for i in "${!cases[@]}"; do
  (
    fake=$top/case-$i
    mkdir "$fake"
    fake_tools
    fake_root
    play_case "${cases[i]}"
  ) >"$top/case-$i.log" 2>&1 &
  playing[i]=$!
done
failed=0
for i in "${!cases[@]}"; do
  wait "${playing[i]}" || failed=1
  cat "$top/case-$i.log"
done
exit $failed

