#!/usr/bin/env bash
# Fails when a source under the engine folder includes game code: the engine is the platform and
# must build and make sense without the game. An include counts as game code when any folder of
# its path is one of the game's top folders, so "../../colony/..." is caught as well as
# "colony/...".
#   engine_boundary.sh ENGINE_DIR
set -euo pipefail
engine_dir=${1:?usage: engine_boundary.sh ENGINE_DIR}
[ -d "$engine_dir" ] || { echo "engine_boundary: not a folder: $engine_dir" >&2; exit 2; }
game_folders='colony|shell|house|days|expedition|game'
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*/)?('"$game_folders"')/'
cd "$engine_dir"
hits=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
  --include='*.c' --include='*.inc' --include='*.ipp' --include='*.inl' "$pattern" . || true)
if [ -n "$hits" ]; then
  echo "$hits" | sed 's|^\./|engine/|'
  echo "$(echo "$hits" | wc -l) include(s) from the engine into the game; the engine must not know the game"
  exit 1
fi
echo "engine_boundary: no engine source includes game code"
