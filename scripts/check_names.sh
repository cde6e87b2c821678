#!/usr/bin/env bash
# Checks names against docs/CODINGSTYLE.md: identifiers with clang-tidy's
# readability-identifier-naming (.clang-tidy, with per-folder overrides), file names here.
# Each .cpp is checked through its own translation unit, each header through its own .cpp or the
# unit that compiles it alone (tests/checks), so every file is looked at once.
#   scripts/check_names.sh [BUILD_DIR]     default build/test; JOBS=N sets the parallelism
# Prints the violations grouped by file and exits 1 when there are any.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/test}" && pwd)
db=$build/compile_commands.json
tidy=${CLANG_TIDY:-$(command -v clang-tidy-14 || command -v clang-tidy || true)}
jobs=${JOBS:-$(nproc)}
standalone=$build/tests/checks/standalone
[ -f "$db" ] || { echo "check_names: no $db; configure the build first" >&2; exit 2; }
[ -n "$tidy" ] || { echo "check_names: clang-tidy not found" >&2; exit 2; }
[ -d "$standalone" ] || { echo "check_names: no $standalone; configure with QUARROW_HEADER_CHECK=ON" >&2; exit 2; }
source_dirs="engine colony shell house days expedition app game tests bench fuzz"

# The units: the project's own sources plus one per header, nothing else that was generated.
units=$(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$db" | sort -u \
  | grep -E "^($root/(${source_dirs// /|})/|$standalone/)" || true)
# A header is checked through its own .cpp (which includes it first) or through the unit that
# compiles it alone; fragments, which have neither, in every unit that includes them.
covered=$( { (cd "$standalone" && find . -name '*.h.cpp' | sed 's|^\./||; s|\.cpp$||')
  printf '%s\n' $units | sed -n "s|^$root/\(.*\)\.cpp$|\1.h|p"; } | LC_ALL=C sort -u)
fragments=$(cd "$root" && LC_ALL=C comm -23 <(find $source_dirs -name '*.h' 2>/dev/null | LC_ALL=C sort) \
  <(printf '%s\n' $covered))
escape() { sed 's/[][\.|$^*+?(){}]/\\&/g'; }
fragment_re=$(for f in $fragments; do echo "$root/$f"; done | escape | paste -sd'|')
export root build standalone tidy fragment_re

check_unit() {
  local unit=$1 header=""
  if [[ $unit == "$standalone"/* ]]; then
    header=$root/${unit#"$standalone"/}
    header=${header%.cpp}
  elif [ -f "${unit%.cpp}.h" ]; then
    header=${unit%.cpp}.h
  fi
  local filter
  filter=$( (printf '%s' "$header" | sed 's/[][\.|$^*+?(){}]/\\&/g'; printf '|%s' "$fragment_re") \
    | sed 's/^|//; s/|$//')
  "$tidy" -p "$build" --quiet --header-filter="^(${filter:-\$^})\$" "$unit" 2>/dev/null \
    | grep -E '^/.*: warning: .*\[readability-identifier-naming\]$' \
    | sed -E "s|^$root/||; s/ \[readability-identifier-naming\]$//; s/: warning: /: /" || true
}
export -f check_unit

# Library sources are named after their type or concept, PascalCase; everything else (the
# executable, the library glue, tests, benchmarks, fuzz targets) is lower_snake.
check_file_names() {
  cd "$root"
  find engine colony shell house days expedition -name '*.h' -o -name '*.cpp' 2>/dev/null \
    | grep -vE '/[A-Z][A-Za-z0-9]*\.(h|cpp)$' | sed 's|$|:1:1: file name is not PascalCase|' || true
  find app game tests bench fuzz -name '*.h' -o -name '*.cpp' 2>/dev/null \
    | grep -vE '/[a-z][a-z0-9_]*\.(h|cpp)$' | sed 's|$|:1:1: file name is not lower_snake|' || true
}

start=$(date +%s)
results=$( (printf '%s\n' $units | xargs -P "$jobs" -I{} bash -c 'check_unit "$@"' _ {}; check_file_names) \
  | sort -t: -k1,1 -k2,2n -k3,3n -u)
elapsed=$(( $(date +%s) - start ))
count=0
if [ -n "$results" ]; then
  count=$(printf '%s\n' "$results" | wc -l)
  printf '%s\n' "$results" | awk -F: '
    $1 != file { if (file != "") print ""; file = $1; print file ":" }
    { line = $0; sub(/^[^:]*:/, "", line); print "  " line }'
  echo
fi
echo "check_names: $count naming violation(s); $(printf '%s\n' $units | wc -l) units in ${elapsed}s with $jobs jobs"
[ "$count" -eq 0 ]
