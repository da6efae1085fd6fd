#!/bin/bash
# Host instructions per emulated frame, counted by callgrind on the native
# build (repeatable, unlike seconds), set against the handheld's budget of about
# 9 million cycles per frame (540 MHz at 60 frames per second). Start-up is
# removed by running F and 2F frames and taking the difference.
#   bench/frame_budget.sh [ROM] [FRAMES]   (default: the CPU benchmark ROM, 300)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rom=${1:-$root/build/bench/cpu_bench.sfc}
frames=${2:-300}
runner=$root/build/kestrel-run
command -v valgrind >/dev/null || { echo "valgrind is not installed"; exit 1; }
[[ -x "$runner" ]] || { echo "build the native tree first (scripts/kestrel.sh test)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count() {  # frames -> total instructions
  (cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$work/out.$1" "$runner" --frames "$1" "$rom" \
     >/dev/null 2>&1)
  sed -n 's/^summary: \([0-9]*\).*/\1/p' "$work/out.$1"
}
one=$(count "$frames")
two=$(count $((frames * 2)))
per_frame=$(((two - one) / frames))
budget=9000000
echo "rom=$(basename "$rom") frames=$frames host_instructions_per_frame=$per_frame" \
     "handheld_budget_cycles_per_frame=$budget percent_of_budget=$((per_frame * 100 / budget))"
