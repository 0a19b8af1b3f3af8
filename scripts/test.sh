#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit and end-to-end tests, both again
# under AddressSanitizer and UndefinedBehaviorSanitizer, and a short fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export ALSOFT_DRIVERS=null

echo "== build"
scripts/build.sh build -DTAVOLUNE_TESTS=ON -DTAVOLUNE_BENCH=ON
echo "== tests"
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ctest --test-dir build --output-on-failure --no-tests=error -j2

echo "== sanitizer build"
scripts/build.sh build-asan -DTAVOLUNE_SANITIZE=ON -DTAVOLUNE_TESTS=ON -DTAVOLUNE_BENCH=OFF
echo "== unit and end-to-end tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1 xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
  ctest --test-dir build-asan --output-on-failure --no-tests=error -j2

if [ -x scripts/fuzz.sh ]; then
  echo "== fuzzing"
  scripts/fuzz.sh 5
fi
echo "All tests passed"
