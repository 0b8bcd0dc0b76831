#!/bin/sh
# Fails when a program or library in the folder has a RUNPATH or RPATH entry other than $ORIGIN:
# a copy placed elsewhere must find its libraries beside it, never in the build tree.
folder=$1
checked=0
status=0
for file in "$folder"/*; do
  [ -f "$file" ] && [ "$(head -c 4 "$file" | tail -c 3)" = "ELF" ] || continue
  if ! dynamic=$(readelf -d "$file" 2>&1); then
    echo "$file: $dynamic"
    status=1
    continue
  fi
  checked=$((checked + 1))
  others=$(printf '%s\n' "$dynamic" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p' | tr ':' '\n' |
           grep -vx '\$ORIGIN')
  if [ -n "$others" ]; then
    echo "$file: searches" $others
    status=1
  fi
done
if [ "$checked" -eq 0 ]; then
  echo "no programs or libraries in $folder"
  exit 1
fi
exit $status
