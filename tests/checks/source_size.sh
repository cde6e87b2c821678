#!/usr/bin/env bash
# Fails when a source of the engine or the game grows past the size a reader takes in at once:
# such a file holds more than one concept and is split by concept.
#   source_size.sh ROOT [MAX_LINES]
set -euo pipefail
root=${1:?usage: source_size.sh ROOT [MAX_LINES]}
max=${2:-600}
cd "$root"
folders=()
for f in engine colony shell house days expedition app; do [ -d "$f" ] && folders+=("$f"); done
[ ${#folders[@]} -gt 0 ] || { echo "source_size: no folder to look at in $root" >&2; exit 2; }
over=$(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -exec wc -l {} + |
  awk -v max="$max" '$2 != "total" && $1 > max { print $2 ": " $1 " lines" }' | sort)
if [ -n "$over" ]; then
  echo "$over"
  echo "$(echo "$over" | wc -l) source(s) over $max lines; split by concept"
  exit 1
fi
echo "source_size: every source is at most $max lines"
