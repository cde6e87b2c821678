#!/usr/bin/env bash
# A colony left alone keeps going through saves and loads: a new "NewBunker" runs two game days and
# is saved, then continues from its save past the days in which its needs would have run out. At the
# end every colonist is alive with no need at zero and none stands idle (the wilderness regrows
# faster than one gatherer clears it, so the third always has work), and the colony still gathers:
# its stock of rock, wood and water grew over the last two days.
set -euo pipefail
quarrow=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {  # run NAME ARGS...: a headless colony run at speed 5 with its own report
  local name=$1
  shift
  QUARROW_DATA_DIR="$work" "$quarrow" --headless --scene NewBunker --speed 5 --seed 7 "$@" \
    --report "$work/$name.json" > "$work/$name.log" 2>&1 || { cat "$work/$name.log"; exit 1; }
}
run new --hours 48 --save K
run middle --load K --hours 130 --save K
run last --load K --hours 56
stock() {  # rock + wood + water in a report's inventory
  sed -n '/"inventory"/,/}/p' "$1" | grep -E '"(rock|wood|water)":' | tr -dc '0-9\n' | awk '{s += $1} END {print s + 0}'
}
report=$work/last.json
fail=0
if grep -q '"alive": false' "$report" || ! grep -q '"alive": 3' "$report"; then
  echo "colony_keeps_going: a colonist died"; fail=1
fi
if grep -Eq '"(Health|Energy|Happiness|Hunger|Thirst|Heat)": 0(\.0+)?,?$' "$report"; then
  echo "colony_keeps_going: a need is at zero"; fail=1
fi
if ! grep -q '"idle": 0,' "$report"; then
  echo "colony_keeps_going: a colonist stands idle"; fail=1
fi
before=$(stock "$work/middle.json")
after=$(stock "$report")
if [ "$after" -le "$before" ]; then
  echo "colony_keeps_going: the stock did not grow in the last two days ($before, then $after)"; fail=1
fi
if [ "$fail" -ne 0 ]; then
  sed -n '/"colonists"/,/"inventory"/p' "$report"
  exit 1
fi
