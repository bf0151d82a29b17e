#!/bin/sh
# Fails unless the program names exactly the given shared libraries as
# needed, in that order:
#
#   needed_libraries.sh PROGRAM LIBRARY...
program=$1
shift
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' |
  tr '\n' ' ')
echo "$program needs: $needed"
[ "$needed" = "$* " ]
