#!/usr/bin/env bash
# Fails when a class of the game (its header) keeps a manager's instance handle or a live-object list as a
# plain static: those belong to the world (engine::PerWorld), so a new world starts from nothing.
# Content registries (Registry<…>) and constants stay process-wide on purpose.
#   per_world_statics.sh ROOT
set -euo pipefail
root=${1:?usage: per_world_statics.sh ROOT}
cd "$root"
folders=()
for f in colony shell house days expedition; do [ -d "$f" ] && folders+=("$f"); done
pattern='^[[:space:]]*static[[:space:]]+(inline[[:space:]]+)?(engine::Ref<|std::(vector|deque|list|unordered_map|map|set|unordered_set)<[^;(]*>[[:space:]]+[A-Za-z_]+[[:space:]]*;|engine::CallbackList<)'
hits=$(grep -rnE --include='*.h' "$pattern" "${folders[@]}" | grep -v 'engine::PerWorld<' || true)
if [ -n "$hits" ]; then
  echo "$hits"
  echo "$(echo "$hits" | wc -l) plain static(s) that belong to the world; declare them engine::PerWorld<…>"
  exit 1
fi
echo "per_world_statics: every instance handle and live list belongs to the world"
