#!/bin/sh
# The coach from several presets, one after another in one run, with the default budget: per
# preset, the held-out figures before and after, the services played and the time taken.
# Usage: scripts/coach_bench.sh [build folder] [jobs] [presets...]
# Rebuilding the game while this runs replaces the workers' executable under them: copy the
# executable and "res" to a folder of their own first.
set -u
build=${1:-build}
jobs=${2:-2}
shift 2 2>/dev/null || shift $#
presets=${*:-default good helpers}
export ALSOFT_DRIVERS=null
out=$(mktemp -d)
for preset in $presets; do
    start=$(date +%s)
    /usr/bin/time -f "%e s wall, %U s user, %S s system (workers included)" -o "$out/$preset.time" \
        "$build/tavolune" --coach --rules "$preset" --jobs "$jobs" --save-dir "$out/save" \
        --coach-out "$out/$preset.json" >"$out/$preset.txt" 2>"$out/$preset.err"
    code=$?
    end=$(date +%s)
    echo "== $preset (exit $code, $((end - start)) s wall)"
    cat "$out/$preset.txt" "$out/$preset.time"
done
echo "proposals in $out"
