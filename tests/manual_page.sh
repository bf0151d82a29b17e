#!/bin/sh
# Formats the manual page as man does on a terminal WIDTH columns wide and
# fails on any troff warning and on any line wider than the terminal.
#   tests/manual_page.sh PAGE WIDTH
page=$1
width=$2
set -- -k -man -Tutf8 -rLL="${width}n" -rLT="${width}n"
warnings=$(groff "$@" -ww -z "$page" 2>&1)
[ -z "$warnings" ] || { echo "$warnings"; exit 1; }
widest=$(groff "$@" -P-cbou "$page" | LC_ALL=C.UTF-8 wc -L)
[ "$widest" -le "$width" ] || { echo "a line is $widest columns wide"; exit 1; }
