#!/bin/bash
# Host instructions per emulated frame, counted by callgrind on the native
# build (repeatable, unlike seconds), set against the handheld's budget of about
# 9 million cycles per frame (540 MHz at 60 frames per second), and frames per
# second of a plain headless run. Start-up is removed by counting F and 2F
# frames and taking the difference. Every frame is drawn; sound is on.
#   bench/frame_budget.sh [FRAMES] [ROM...]
# Without ROMs: the game-like benchmark ROM, its variant with the fixed colour
# rewritten on every line, and the CPU benchmark ROM.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
frames=${1:-300}
shift || true
roms=("$@")
((${#roms[@]})) || roms=("$root/build/bench/gamelike_bench.sfc" "$root/build/bench/gamelike_coldata_bench.sfc"
                          "$root/build/bench/cpu_bench.sfc")
runner=$root/build/kestrel-run
command -v valgrind >/dev/null || { echo "valgrind is not installed"; exit 1; }
[[ -x "$runner" ]] || { echo "build the native tree first (scripts/kestrel.sh test)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count() {  # rom frames -> total instructions
  (cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$work/out" "$runner" --frames "$2" "$1" \
     >/dev/null 2>&1)
  sed -n 's/^summary: \([0-9]*\).*/\1/p' "$work/out"
}
budget=9000000
for rom in "${roms[@]}"; do
  rom=$(realpath "$rom")
  one=$(count "$rom" "$frames")
  two=$(count "$rom" $((frames * 2)))
  per_frame=$(((two - one) / frames))
  fps=$(cd "$work" && "$runner" --frames 2000 "$rom" 2>/dev/null | sed -n 's/.* fps=\([0-9.]*\).*/\1/p' || true)
  echo "rom=$(basename "$rom") host_instructions_per_frame=$per_frame percent_of_handheld_budget=$((per_frame * 100 / budget)) fps=$fps"
done
