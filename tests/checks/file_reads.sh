#!/usr/bin/env bash
# Fails when a source of the engine or the game reads a file or parses JSON by itself. Files are
# read through engine::ReadFile (regular files only, a size limit) and JSON is parsed through
# engine/core/JsonLimits.h (a nesting limit) or engine/platform/JsonFile.h, which uses both; a
# stream, a C file, an image or sound loader given a path, or the JSON library's own parse skips
# those limits. Comments are not looked at.
#   file_reads.sh ROOT [FOLDER...]
set -euo pipefail
root=${1:?usage: file_reads.sh ROOT [FOLDER...]}
shift
folders=${*:-engine colony shell house days expedition game app}
cd "$root"

# The few sources allowed to, each with its reason.
allowed=(
  engine/platform/Files.cpp        # the reader itself, and the atomic writer
  engine/core/JsonLimits.cpp       # the one parse, behind the nesting check
  engine/platform/Preferences.cpp  # the store's members one by one through the parser's events, behind the
                                   # same nesting check, so that a damaged store still gives what it holds
  days/GameSaveCodec.cpp           # the bunker save through the parser's events with a nesting limit of its
                                   # own, so that a save cut short still gives what it holds
)

reads='(^|[^A-Za-z0-9_])(w?ifstream|(basic_)?i?fstream|filebuf)($|[^A-Za-z0-9_])'
reads+='|(^|[^A-Za-z0-9_.>])(::)?(fopen|fopen64|freopen|fdopen|open|openat|open64|mmap)[[:space:]]*\('
reads+='|(^|[^A-Za-z0-9_])(stbi_(load|load_16|loadf|info|is_hdr|is_16_bit)|stbtt_?[A-Za-z]*File|SDL_RWFromFile|SDL_LoadFile|SDL_LoadBMP|Mix_LoadWAV|Mix_LoadMUS|IMG_Load|TTF_OpenFont)[[:space:]]*\('
parses='[Jj]son::(parse|sax_parse|from_cbor|from_msgpack|from_bson|from_ubjson|from_bjdata)($|[^A-Za-z0-9_])'
pattern="$reads|$parses"

existing=()
for f in $folders; do [ -d "$f" ] && existing+=("$f"); done
[ ${#existing[@]} -gt 0 ] || { echo "file_reads: no folder to look at in $root" >&2; exit 2; }

hits=()
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  code=${rest#*:}
  skip=0
  for a in "${allowed[@]}"; do [ "$file" = "$a" ] && skip=1; done
  [ "$skip" = 1 ] && continue
  # What stands before a line comment is code; a block comment's lines start with * or /*; an
  # include only names a header.
  code=$(printf '%s' "$code" | sed -E 's#//.*$##; s#^[[:space:]]*(/\*|\*).*$##; s#^[[:space:]]*\#[[:space:]]*include.*$##')
  printf '%s' "$code" | grep -qE "$pattern" || continue
  hits+=("$hit")
done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' --include='*.c' \
  --include='*.inc' --include='*.ipp' --include='*.inl' "$pattern" "${existing[@]}" | sort || true)

if [ ${#hits[@]} -gt 0 ]; then
  printf '%s\n' "${hits[@]}"
  echo "${#hits[@]} file read(s) or JSON parse(s) outside the reader; use engine::ReadFile, engine::ReadJsonFile," \
    "engine::Content::ReadFile/ReadJson or engine::ParseJsonLimited"
  exit 1
fi
echo "file_reads: every file read and JSON parse goes through the reader"
