#!/usr/bin/env bash
# Records the regression replays in tests/replays/ again by playing each one with scripted keys,
# for when a change to the simulation is meant to change results. Run from anywhere after a
# build (default folder: build); the test command then checks each file with --verify-replay.
#
#   scripts/record_replays.sh [BUILD_DIR]
#
# Two are played at the real frame times of the machine (taking about half a minute each), the
# others at a fixed step, faster than real time.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
game="$build/tavolune"
out="tests/replays"
[ -x "$game" ] || { echo "No game at $game: build first (scripts/build.sh $build)" >&2; exit 2; }
export ALSOFT_DRIVERS=null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# record NAME SWITCHES...: plays one service and keeps its recording as NAME.replay.json.
record() {
  local name="$1"
  shift
  rm -rf "$work/save"
  echo "== $name" >&2
  xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$game" --play --save-dir "$work/save" "$@" \
    >/dev/null 2>&1
  local files=("$work"/save/replays/*.replay.json)
  [ "${#files[@]}" -eq 1 ] && [ -f "${files[0]}" ] || { echo "no recording for $name" >&2; exit 1; }
  cp "${files[0]}" "$out/$name.replay.json"
  "$game" --verify-replay "$out/$name.replay.json" 2>/dev/null
}

# The Manager walks to the door, greets by hand, walks on and calms, at real frame times.
record manager_by_hand --seed 1 --rules bad \
  --keys 0.5:Left~2.44,3.0:Up~1.33,6:E,9:Q,12:Right~1,14:Down~0.6,16:E,18:Q --quit-after 24
# A pause, the rule editor with one rule switched off, and the service resumed, at real times.
record pause_and_rule_change --seed 4 --rules good \
  --keys 5:Escape,6:R,7:T,8:R,10:Left~1.5,13:E,15:Escape,16:Escape --quit-after 24
# A won service and a lost one, at a fixed step.
record won_good --seed 1 --rules good --win-score 400 --fixed-step 0.05 --quit-after 130
record lost_bad --seed 1 --rules bad --fixed-step 0.05 --quit-after 123
# A service left at 90 s with a group served, at a fixed step. Its checkpoints carry the state
# digest; the four above were recorded before checkpoints had one and show that such recordings
# still verify (recorded again here, they gain it too).
record digests_good --seed 2 --rules good --fixed-step 0.05 --quit-after 90
echo "Recorded: $(ls "$out"/*.replay.json | wc -l) replays in $out" >&2
