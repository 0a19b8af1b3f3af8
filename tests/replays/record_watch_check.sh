#!/usr/bin/env bash
# Plays a service with scripted keys at the real frame times of the machine (a walk, a claim, a
# calm, a pause, the rule editor with one rule switched off), then checks its recording without a
# window and watches it in the window at 8x (in simulated time): all three must end with the same numbers, and the
# checkpoints must agree all along.
#
#   record_watch_check.sh GAME WORK_DIR      (needs a display: run under xvfb-run)
set -euo pipefail
game="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
ended_line() { grep -o 'service ended at t=.*' "$1" | tail -1; }
log_of() { echo "$(dirname "$game")/tavolune.log"; }

# The walk is timed on the wall clock while each frame's step is capped, so a frame that stalls
# on a loaded machine shortens the walk and can leave the Manager out of reach of the door. That
# is the machine's timing, not the game's: such a run is played again, up to three times.
play_once() {
  rm -rf "$work/save"
  "$game" --play --seed 1 --rules bad --save-dir "$work/save" \
    --keys 0.5:Left~2.44,3.0:Up~1.33,6:E,7:Escape,8:R,9:T,10:R,11:Q,12:Right~0.7 --quit-after 16 \
    >/dev/null 2>&1 || fail "the recorded run exited with $?"
  cp "$(log_of)" "$work/played.log"
}
for attempt in 1 2 3; do
  play_once
  grep -q 'Manager by hand' "$work/played.log" && break
  echo "attempt $attempt: the Manager claimed nothing (a stalled frame?), playing again" >&2
done
files=("$work"/save/replays/*.replay.json)
[ -f "${files[0]}" ] || fail "no recording was written"
replay="${files[0]}"
grep -q '"ruleChanges": \[$' "$replay" || fail "the rule change was not recorded"
grep -q '"kind": "pause"' "$replay" || fail "the pause was not recorded"
grep -q 'Manager by hand' "$work/played.log" || fail "the Manager claimed nothing"

line="$("$game" --verify-replay "$replay" 2>/dev/null)" || fail "verify: $line"
played="$(ended_line "$work/played.log")"
[[ "$line" == "Replay matches: left, score "* ]] || fail "verify said: $line"

# Watched in simulated time: at 8x each drawn frame plays eight recorded ones, so the end comes
# after frames / 8 steps of 0.05 s however fast the machine draws; a second more shows it.
frames="$(grep -o 'Replay: recorded .* (\([0-9]*\) frames)' "$work/played.log" | grep -o '[0-9]* frames' |
  grep -o '[0-9]*')" || fail "the played run logged no recording"
watch_for="$(( (frames / 8 + 1) / 20 + 1 + 1 ))"
"$game" --replay "$replay" --save-dir "$work/save" --fixed-step 0.05 --keys 0.3:4 \
  --quit-after "$watch_for" >/dev/null 2>&1 || fail "the watched run exited with $?"
cp "$(log_of)" "$work/watched.log"
grep -q 'Replay: diverges' "$work/watched.log" && fail "the watched replay diverged"
grep -q 'replay over (left)' "$work/watched.log" || fail "the watched replay did not reach its end"
watched="$(ended_line "$work/watched.log")"
[ "$played" == "$watched" ] || fail "played '$played', watched '$watched'"
echo "$line"
echo "played and watched: $played"
