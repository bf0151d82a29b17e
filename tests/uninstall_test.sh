#!/bin/bash
# The uninstall target removes what an install put in, after cpack has
# rewritten the build folder's install_manifest.txt: the files, and the
# folders the install made once they are empty, and nothing that was there
# before. The build is one of its own, so that no real install is touched.
#   tests/uninstall_test.sh SOURCE_DIR CMAKE CPACK CXX
set -euo pipefail
source_dir=$1
cmake=$2
cpack=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

build=$work/build
# Unoptimised, as only what it installs matters here: the quickest build.
"$cmake" -S "$source_dir" -B "$build" -DBUILD_TESTING=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER="$4" >/dev/null
"$cmake" --build "$build" --parallel 4 >/dev/null

# The prefix holds an empty folder and another program's file beforehand.
prefix=$work/prefix
mkdir -p "$prefix/share/man" "$prefix/share/doc/other"
echo other >"$prefix/share/doc/other/README"
before=$(cd "$prefix" && find . | sort)

"$cmake" --install "$build" --prefix "$prefix"
[ -x "$prefix/bin/abgame" ] || fail "the install put no bin/abgame"
(cd "$build" && "$cpack" -G TGZ -B "$work/package" >/dev/null)
grep -q "^$work/package/" "$build/install_manifest.txt" ||
  fail "cpack left install_manifest.txt as it was:"$'\n'"$(cat "$build/install_manifest.txt")"
removed=$("$cmake" --build "$build" --target uninstall | grep 'Removing:')
echo "$removed"
! grep -v "Removing: $prefix/" <<<"$removed" ||
  fail "the uninstall removed files outside the prefix"

after=$(cd "$prefix" && find . | sort)
[ "$after" = "$before" ] ||
  fail "the prefix holds, after the uninstall:"$'\n'"$after"
# A second uninstall finds nothing recorded and removes nothing.
again=$("$cmake" --build "$build" --target uninstall)
grep -q "Nothing to uninstall" <<<"$again" ||
  fail "a second uninstall said:"$'\n'"$again"
echo "the prefix, after install, cpack and uninstall, as before:"
echo "$after"
