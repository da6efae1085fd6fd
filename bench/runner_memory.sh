#!/bin/sh
# Peak memory of a long kestrel-run with sound on: runs FRAMES frames (200000
# by default) of a ROM image and prints the peak resident set in KB, with
# and without a WAV file. The limit is 32 MB (32768 KB).
# usage: bench/runner_memory.sh BUILD_DIR [ROM] [FRAMES]
set -eu
build=${1:?usage: runner_memory.sh BUILD_DIR [ROM] [FRAMES]}
rom=${2:-$build/tests/roms/smoke.sfc}
frames=${3:-200000}
run=$build/kestrel-run
[ -x "$run" ] || { echo "no $run" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

measure() {
    label=$1
    shift
    /usr/bin/time -f %M -o "$scratch/peak" "$run" --frames "$frames" "$@" "$rom" >"$scratch/out"
    peak=$(cat "$scratch/peak")
    summary=$(grep '^frames=' "$scratch/out" || true)
    verdict=within
    [ "$peak" -lt 32768 ] || verdict=OVER
    echo "$label: peak ${peak} KB ($verdict 32 MB); $summary"
}

measure "sound, no WAV" --rate 44100
measure "sound, WAV file" --rate 44100 --wav "$scratch/sound.wav"
