#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build -DTAVOLUNE_TESTS=OFF -DTAVOLUNE_BENCH=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: Tavolune needs a desktop session to open its window." >&2
  echo "Start it from a desktop terminal, or try it headless with: xvfb-run -a build/tavolune" >&2
  exit 1
fi
exec build/tavolune "$@"
