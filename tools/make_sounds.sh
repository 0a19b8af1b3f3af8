#!/bin/sh
# Builds the game's 21 sound cues into res/sounds/<id>.ogg from synthesised tones.
# Needs sox with Ogg Vorbis output (Debian: sox libsox-fmt-all). Playing the game needs no sox;
# the generated files are committed, so run this again only after changing a cue here.
set -eu

out_dir="$(cd "$(dirname "$0")/.." && pwd)/res/sounds"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out_dir"

# Mono 22.05 kHz at a low Vorbis quality keeps every cue a few kilobytes. -R makes the noise
# repeatable, so a re-run gives the same sound (only the Ogg stream serial numbers change).
rate=22050
quality=2

# note <file> <seconds> <synth args...>: one note with a short fade-in and a tail fade-out so
# notes never click at their edges.
note() {
    file="$1"
    len="$2"
    shift 2
    sox -R -n -r "$rate" -c 1 -b 16 "$work/$file.wav" synth "$len" "$@" \
        fade q 0.005 "$len" "$(awk "BEGIN { print $len / 3 }")" gain -3
}

# cue <id> <seconds> <synth args...>: a single-note cue straight to Ogg.
cue() {
    id="$1"
    shift
    note "$id" "$@"
    encode "$id" "$work/$id.wav"
}

# encode <id> <wav files...>: joins the parts in order and writes res/sounds/<id>.ogg.
encode() {
    id="$1"
    shift
    sox "$@" -C "$quality" "$out_dir/$id.ogg" norm -1
}

# jingle <id> <seconds per note> <frequencies...>: a short melody of plucked notes.
jingle() {
    id="$1"
    step="$2"
    shift 2
    parts=""
    i=0
    for f in "$@"; do
        note "$id-$i" "$step" pluck "$f"
        parts="$parts $work/$id-$i.wav"
        i=$((i + 1))
    done
    # The last note rings twice as long so the jingle ends rather than stops.
    note "$id-end" "$(awk "BEGIN { print $step * 2 }")" pluck "$f"
    # shellcheck disable=SC2086
    encode "$id" $parts "$work/$id-end.wav"
}

# Interface cues: short and high, so they read as clicks rather than events on the floor.
cue ui_move 0.10 sine 880
note ui_confirm-a 0.08 sine 660
note ui_confirm-b 0.12 sine 990
encode ui_confirm "$work/ui_confirm-a.wav" "$work/ui_confirm-b.wav"
note ui_back-a 0.08 sine 660
note ui_back-b 0.12 sine 440
encode ui_back "$work/ui_back-a.wav" "$work/ui_back-b.wav"
cue ui_error 0.25 square 180
cue ui_toggle 0.10 triangle 740

# Service events on the floor.
note greet-a 0.12 pluck 523
note greet-b 0.20 pluck 784
encode greet "$work/greet-a.wav" "$work/greet-b.wav"
cue seat 0.20 pluck 392
note order-a 0.10 pluck 587
note order-b 0.15 pluck 880
encode order "$work/order-a.wav" "$work/order-b.wav"
note drinks-a 0.08 sine 2093
note drinks-b 0.17 sine 2637
encode drinks "$work/drinks-a.wav" "$work/drinks-b.wav"
cue food 0.25 triangle 330
cue dishes 0.30 pinknoise
cue check 0.12 sine 1046
note paid-a 0.10 sine 1318
note paid-b 0.30 sine 1760
encode paid "$work/paid-a.wav" "$work/paid-b.wav"
cue walkout 0.40 sine 600-200
cue complaint 0.45 square 150-110
cue claim 0.12 pluck 880
note refused-a 0.12 square 220
note refused-b 0.12 square 208
encode refused "$work/refused-a.wav" "$work/refused-b.wav"
cue calm 0.40 sine 400-300

# Jingles: a few notes each, well under three seconds.
jingle rush 0.18 392 523 392 659
jingle win 0.22 523 659 784 1046
jingle lose 0.30 392 330 262

ls -l "$out_dir"
