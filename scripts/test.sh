#!/usr/bin/env bash
# Installs what is missing, builds once with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test under them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
# Line tables are enough for the sanitizers' reports, and the faster linker; both keep a two-core
# run well inside its time.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUARROW_SANITIZE=ON -DQUARROW_BENCH=ON \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld
cmake --build build/test -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir build/test --output-on-failure -j "$jobs"
# The executable itself, headless, as a player's machine without a display would run it.
QUARROW_DATA_DIR=$(mktemp -d) ./build/test/app/quarrow --headless --scene Sandbox --frames 100
# The colony's clock runs and its world state saves and reads back as a player's would.
(export QUARROW_DATA_DIR=$(mktemp -d); ./build/test/app/quarrow --headless --scene ColonySandbox --frames 600 --save player \
  && ./build/test/app/quarrow save dump player > /dev/null)
# A short bounded fuzz run of every reader of outside input (clang's libFuzzer): every *_fuzz
# target of fuzz/, seeded by the tests' save files and by what the game itself reads.
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER=clang -DQUARROW_FUZZ=ON -DQUARROW_TESTS=OFF -DQUARROW_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG"
cmake --build build/fuzz -j "$jobs" --target fuzz_all
QUARROW_FUZZ_CORPUS=build/fuzz/corpus ./build/test/tests/tests_colony --gtest_filter='SaveFuzzCorpus.*'
mkdir -p build/fuzz/seeds/bunker_save_fuzz
QUARROW_FUZZ_CORPUS=build/fuzz/seeds/bunker_save_fuzz ./build/test/tests/tests_days --gtest_filter='BunkerSaveFuzzCorpus.*'
# Copies files into a target's own seed folder, each under the hash of its bytes.
seed() {
  local dir=build/fuzz/seeds/$1 file
  shift
  mkdir -p "$dir"
  while IFS= read -r -d '' file; do
    cp "$file" "$dir/$(sha1sum < "$file" | cut -c1-16)"
  done < <(find "$@" -type f -print0 2>/dev/null)
}
seed content_asset_fuzz content/assets
seed scene_fuzz content/scenes content/templates
seed localization_fuzz content/text
seed input_script_fuzz tests -name '*.json'
for dir in fuzz/seeds/*/; do seed "$(basename "$dir")" "$dir"; done
targets=()
for target in build/fuzz/fuzz/*_fuzz; do
  [ -x "$target" ] && targets+=("$target")
done
# About two and a half minutes of fuzzing in all, shared by the targets.
seconds=$(( 150 / ${#targets[@]} ))
[ "$seconds" -ge 10 ] || seconds=10
for target in "${targets[@]}"; do
  name=$(basename "$target")
  seeds=build/fuzz/seeds/$name
  [ -d "$seeds" ] || seeds=build/fuzz/corpus
  mkdir -p "build/fuzz/found/$name"
  "$target" -max_total_time="$seconds" -timeout=10 -max_len=65536 -rss_limit_mb=2048 \
    -artifact_prefix=build/fuzz/ "build/fuzz/found/$name" "$seeds"
done
