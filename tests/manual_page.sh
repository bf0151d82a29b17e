#!/bin/sh
# Formats the manual page as man does on a UTF-8 terminal WIDTH columns wide
# and fails on any troff warning and on any line wider than the terminal.
#   tests/manual_page.sh PAGE WIDTH
page=$1
width=$2
# groff lays out a Chinese character in two columns, and wc -L counts it so,
# only under a UTF-8 locale; C.UTF-8 is one whatever the caller's locale.
if [ "$(LC_ALL=C.UTF-8 locale charmap 2>/dev/null)" != UTF-8 ]; then
  echo "no C.UTF-8 locale here, and the page's widths need one" >&2
  exit 1
fi
export LC_ALL=C.UTF-8
set -- -k -man -Tutf8 -rLL="${width}n" -rLT="${width}n"
warnings=$(groff "$@" -ww -z "$page" 2>&1)
[ -z "$warnings" ] || { echo "$warnings"; exit 1; }
widest=$(groff "$@" -P-cbou "$page" | wc -L)
[ "$widest" -le "$width" ] || { echo "a line is $widest columns wide"; exit 1; }
