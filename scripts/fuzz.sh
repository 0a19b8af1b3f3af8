#!/usr/bin/env bash
# Builds the save-file fuzzer with clang in its own folder and runs it for N seconds (default 5).
# Fails when the fuzzer finds a crash; the input that caused it is left in the build folder.
#   scripts/fuzz.sh                          a short run, as the test command does
#   scripts/fuzz.sh 600                      ten minutes
#   FUZZ_RUNS=10000000 scripts/fuzz.sh 0     ten million inputs, however long that takes
#   FUZZ_SANITIZERS=undefined scripts/fuzz.sh 600
#                                            without AddressSanitizer: several times the inputs a
#                                            second, for long runs (in build-fuzz-undefined)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-5}"
runs="${FUZZ_RUNS:--1}"
sanitizers="${FUZZ_SANITIZERS:-address,undefined}"
build=build-fuzz
[ "$sanitizers" = "address,undefined" ] || build="build-fuzz-${sanitizers//,/-}"
clang="${CLANGXX:-clang++-14}"

mkdir -p "$build"
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$clang" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAVOLUNE_FUZZ=ON -DTAVOLUNE_FUZZ_SANITIZERS="$sanitizers" -DTAVOLUNE_TESTS=OFF \
  -DTAVOLUNE_BENCH=OFF > "$build/configure.log" \
  || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --target fuzz_save -j2

# The run grows its own copy of the seed corpus, so the checked-in seeds stay small.
corpus="$build/corpus"
mkdir -p "$corpus"
cp -n fuzz/corpus/* "$corpus/" 2>/dev/null || true
ALSOFT_DRIVERS=null "$build/fuzz/fuzz_save" -max_total_time="$seconds" -runs="$runs" \
  -max_len=4096 -dict=fuzz/save.dict -artifact_prefix="$build/" -print_final_stats=1 "$corpus"
