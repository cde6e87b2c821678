#!/usr/bin/env bash
# Compiler launcher of the header check: parses the unit with CHECKER in place of the build's own
# compiler (same flags) and leaves an empty object file, so the build sees the step as done.
#   syntax_only.sh CHECKER COMPILER ARGS...
set -euo pipefail
checker=$1
shift 2
out=
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  [ "${args[i]}" = "-o" ] && out=${args[i + 1]}
done
"$checker" -fsyntax-only "$@"
if [ -n "$out" ]; then
  : > "$out"
fi
