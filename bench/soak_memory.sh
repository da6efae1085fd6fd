#!/bin/sh
# Soak benchmark: the game-like ROM (three scrolled layers, sprites, colour
# maths and a sound upload) run headless with sound at 44100 Hz, drawing every
# frame, for 10000 and for 200000 frames; prints the peak resident set of
# each run and their difference. Flat means within 1 MB; the limit is 32 MB.
# usage: bench/soak_memory.sh [BUILD_DIR] [LONG_FRAMES]
set -eu
build=${1:-build}
long=${2:-200000}
run=$build/kestrel-run
rom=$build/bench/gamelike_bench.sfc
[ -x "$run" ] || { echo "no $run" >&2; exit 1; }
[ -f "$rom" ] || { echo "no $rom (build the bench folder first)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Peak resident set in KB of a run of $1 frames; the run's summary line in $scratch/out.
peak_of() {
    /usr/bin/time -f '%M %e' -o "$scratch/peak" "$run" --frames "$1" --rate 44100 "$rom" >"$scratch/out"
    grep -q '^frames=' "$scratch/out" || { echo "the run of $1 frames gave no summary" >&2; exit 1; }
    cat "$scratch/peak"
}

set -- $(peak_of 10000)
short_kb=$1
short_s=$2
set -- $(peak_of "$long")
long_kb=$1
long_s=$2
diff_kb=$((long_kb - short_kb))
flat=flat
[ "${diff_kb#-}" -le 1024 ] || flat=GROWING
limit=within
[ "$long_kb" -lt 32768 ] || limit=OVER
echo "gamelike_bench.sfc, sound 44100 Hz, every frame drawn"
echo "10000 frames: peak ${short_kb} KB (${short_s} s)"
echo "$long frames: peak ${long_kb} KB (${long_s} s)"
echo "difference: ${diff_kb} KB ($flat, 1 MB allowed); peak $limit 32 MB"
