#!/usr/bin/env bash
# The two rules that let the build prove every header stands alone at little cost:
#   - every header starts with `#pragma once`;
#   - a .cpp with a header of the same stem includes that header first, so compiling the .cpp
#     compiles the header alone; the other headers get a unit of their own (quarrow_standalone_headers).
#   header_rules.sh ROOT [FOLDER...]
set -euo pipefail
root=${1:?usage: header_rules.sh ROOT [FOLDER...]}
shift
folders=${*:-engine colony shell house days expedition tests bench}
cd "$root"
found=0
while IFS= read -r header; do
  if [ "$(head -n 1 "$header")" != "#pragma once" ]; then
    echo "$header:1: does not start with #pragma once"
    found=$((found + 1))
  fi
  source=${header%.h}.cpp
  [ -f "$source" ] || continue
  first=$(grep -m 1 -nE '^[[:space:]]*#[[:space:]]*include' "$source" || true)
  line=${first%%:*}
  include=$(printf '%s' "${first#*:}" | sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p')
  if [ "$include" != "$header" ] && [ "$include" != "$(basename "$header")" ]; then
    echo "$source:${line:-1}: does not include its own header first (#include \"$header\")"
    found=$((found + 1))
  fi
done < <(find $folders -name '*.h' 2>/dev/null | sort)
if [ "$found" -gt 0 ]; then
  echo "$found header rule violation(s)"
  exit 1
fi
echo "header_rules: every header starts with #pragma once; every .cpp includes its own header first"
