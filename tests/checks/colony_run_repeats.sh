#!/usr/bin/env bash
# Two headless colony runs of the same scene, hours and seed, each a process with its own data
# folder, write the same report bar the wall times.
set -euo pipefail
quarrow=$1
scene=${2:-NewBunker}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in a b; do
  mkdir -p "$work/$run"
  QUARROW_DATA_DIR="$work/$run" "$quarrow" --headless --scene "$scene" --hours 12 --speed 20 --seed 42 \
    --report "$work/$run.json" > /dev/null 2> "$work/$run.log" || { cat "$work/$run.log"; exit 1; }
  grep -v '"median"\|"p99"\|"max"\|"wall_seconds"' "$work/$run.json" > "$work/$run.cmp"
done
if ! diff "$work/a.cmp" "$work/b.cmp"; then
  echo "colony_run_repeats: the same seed gave two reports"
  exit 1
fi
grep -q '"world_hash"' "$work/a.cmp"
