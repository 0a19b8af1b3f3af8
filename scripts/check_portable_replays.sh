#!/usr/bin/env bash
# Checks that the recordings made by the ordinary build replay the same in a build the compiler is
# free to tune for this very processor: clang with -march=native (which offers fused
# multiply-adds and wider vectors) in its own build folder, then --verify-replay on every file in
# tests/replays/. A difference means some floating-point result depends on the compiler or its
# flags, and recordings would not travel between builds.
#
#   scripts/check_portable_replays.sh [BUILD_DIR]     (default folder: build-clang-native)
#
# Needs clang (scripts/setup.sh installs it). Exit code 0 when every recording matches.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-clang-native}"
command -v clang++ >/dev/null || { echo "clang++ is missing: run scripts/setup.sh" >&2; exit 2; }

echo "== building with $(clang++ --version | head -n1), -march=native, in $build" >&2
CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-march=native" -DTAVOLUNE_TESTS=OFF -DTAVOLUNE_BENCH=OFF >/dev/null
cmake --build "$build" --target tavolune -j"$(nproc)" >/dev/null

export ALSOFT_DRIVERS=null
save="$(mktemp -d)"
trap 'rm -rf "$save"' EXIT
failed=0
for replay in tests/replays/*.replay.json; do
  if line="$("$build/tavolune" --save-dir "$save" --verify-replay "$replay" 2>/dev/null)"; then
    echo "ok    $(basename "$replay"): $line"
  else
    echo "FAIL  $(basename "$replay"): $line"
    failed=1
  fi
done
exit "$failed"
