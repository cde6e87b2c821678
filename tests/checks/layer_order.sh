#!/usr/bin/env bash
# Fails when a game source includes a header of a folder above its own in the layer order
# (layers.txt beside this script, or ORDER_FILE), of a peer, or of a folder no chain orders against
# its own; and when two files of a folder listed under "cycles:" include each other, unless the
# pair is listed as "known:" (and then when such a pair no longer does). Includes are
# resolved as the compiler does for this tree: a path starting with a top folder from the root,
# any other from the including file's folder ("../world/Item.h"). The engine is below everything
# and checked by engine_boundary.sh.
#   layer_order.sh ROOT [ORDER_FILE]
set -euo pipefail
root=${1:?usage: layer_order.sh ROOT [ORDER_FILE]}
order=${2:-$(dirname "$0")/layers.txt}
[ -d "$root" ] || { echo "layer_order: not a folder: $root" >&2; exit 2; }
[ -f "$order" ] || { echo "layer_order: no order file: $order" >&2; exit 2; }
order=$(cd "$(dirname "$order")" && pwd)/$(basename "$order")
cd "$root"
tops='colony shell house days expedition'
present=$(for t in $tops; do if [ -d "$t" ]; then echo "$t"; fi; done)
[ -n "$present" ] || { echo "layer_order: no game folder under $root" >&2; exit 2; }
includes=$(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' \
  $present | sort || true)
printf '%s\n' "$includes" | awk -v tops="$tops engine game" '
function folder_of(path,   n, p) {
  n = split(path, p, "/")
  if (n >= 3 && (p[1] in layered)) return p[1] "/" p[2]
  return p[1]
}
function top_of(path,   p) { split(path, p, "/"); return p[1] }
function unit_of(path) { sub(/\.(h|cpp)$/, "", path); return path }
function resolve(inc, file,   p, n, out, k, i, d) {
  split(inc, p, "/")
  if (p[1] in top) return inc
  d = file; sub(/[^\/]*$/, "", d)
  n = split(d inc, p, "/")
  k = 0
  for (i = 1; i <= n; i++) {
    if (p[i] == "" || p[i] == ".") continue
    if (p[i] == "..") { if (k > 0) k--; continue }
    out[++k] = p[i]
  }
  d = ""
  for (i = 1; i <= k; i++) d = d (i > 1 ? "/" : "") out[i]
  return d
}
# Why `from` may not include `to`, or "" when it may.
function verdict(from, to,   c, higher, peer) {
  if (!(from in known)) return from " is in no chain of the layer order"
  if (!(to in known)) return to " is in no chain of the layer order"
  higher = 0; peer = 0
  for (c = 1; c <= chains; c++) {
    if (!((c, from) in step) || !((c, to) in step)) continue
    if (step[c, to] < step[c, from]) return ""
    if (step[c, to] > step[c, from]) higher = 1
    else peer = 1
  }
  if (higher) return to " is above " from
  if (peer) return to " and " from " are peers"
  return "no chain orders " to " below " from
}
BEGIN { n = split(tops, t, " "); for (i = 1; i <= n; i++) top[t[i]] = 1 }
FNR == NR {
  sub(/#.*/, "")
  if ($0 ~ /^[[:space:]]*$/) next
  if ($1 == "cycles:") { for (i = 2; i <= NF; i++) cycles[$i] = 1; next }
  if ($1 == "known:") { known_pair[$2 < $3 ? $2 SUBSEP $3 : $3 SUBSEP $2] = $2 " and " $3; next }
  chains++
  ns = split($0, steps, "<")
  for (s = 1; s <= ns; s++) {
    nf = split(steps[s], fs, " ")
    for (i = 1; i <= nf; i++) {
      step[chains, fs[i]] = s; known[fs[i]] = 1
      if (split(fs[i], q, "/") == 2) layered[q[1]] = 1
    }
  }
  next
}
$0 == "" { next }
{
  file = $0; sub(/:.*/, "", file)
  rest = substr($0, length(file) + 2)
  line = rest; sub(/:.*/, "", line)
  inc = rest
  if (!match(inc, /include[[:space:]]*[<"][^>"]*[>"]/)) next
  inc = substr(inc, RSTART, RLENGTH); sub(/^include[[:space:]]*[<"]/, "", inc); sub(/[>"]$/, "", inc)
  path = resolve(inc, file)
  to_top = top_of(path)
  if (!(to_top in top) || to_top == "engine" || to_top == "game") next
  from = folder_of(file); to = folder_of(path)
  if (from == to) {
    if ((from in cycles) && path ~ /\.h$/ && unit_of(file) != unit_of(path)) {
      edge = unit_of(file) SUBSEP unit_of(path)
      if (!(edge in where)) where[edge] = file ":" line
    }
    next
  }
  why = top_of(file) != to_top ? verdict(top_of(file), to_top) : verdict(from, to)
  if (why != "") { print file ":" line ": includes \"" inc "\": " why; bad++ }
}
END {
  for (edge in where) {
    split(edge, uv, SUBSEP)
    back = uv[2] SUBSEP uv[1]
    if ((back in where) && uv[1] < uv[2]) {
      if (edge in known_pair) { seen_pair[edge] = 1; continue }
      print where[edge] ": " uv[1] " and " uv[2] " include each other (" where[back] ")"
      bad++
    }
  }
  for (pair in known_pair)
    if (!(pair in seen_pair)) { print "layers.txt: " known_pair[pair] " no longer include each other: drop the known: line"; bad++ }
  if (bad) { print bad " include(s) against the layer order"; exit 1 }
  print "layer_order: every include goes down the layer order, with no two files including each other"
}
' "$order" -
