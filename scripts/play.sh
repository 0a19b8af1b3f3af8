#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build -DTAVOLUNE_TESTS=OFF -DTAVOLUNE_BENCH=OFF

# The game links the OpenAL runtime, so without it the system refuses to start the game before
# the game can say anything (exit code 127, nothing in the log): look for missing libraries here.
missing=$(ldd build/tavolune 2>/dev/null | awk '/=> not found/ {print $1}' | tr '\n' ' ')
if [ -n "$missing" ]; then
  echo "Tavolune cannot start: the system lacks ${missing% }." >&2
  case "$missing" in
    *libopenal*) echo "Install the OpenAL runtime with: sudo apt-get install libopenal1" >&2 ;;
  esac
  exit 1
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: Tavolune needs a desktop session to open its window." >&2
  echo "Start it from a desktop terminal, or try it headless with: xvfb-run -a build/tavolune" >&2
  exit 1
fi
exec build/tavolune "$@"
