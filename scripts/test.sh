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
# A short bounded fuzz run of the save file reader (clang's libFuzzer), seeded by the tests.
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER=clang -DQUARROW_FUZZ=ON -DQUARROW_TESTS=OFF -DQUARROW_BENCH=OFF
cmake --build build/fuzz -j "$jobs" --target nrbf_reader_fuzz save_decode_fuzz
QUARROW_FUZZ_CORPUS=build/fuzz/corpus ./build/test/tests/tests_colony --gtest_filter='SaveFuzzCorpus.*'
for target in nrbf_reader_fuzz save_decode_fuzz; do
  ./build/fuzz/fuzz/$target -max_total_time=30 -max_len=65536 -rss_limit_mb=2048 -artifact_prefix=build/fuzz/ build/fuzz/corpus
done
