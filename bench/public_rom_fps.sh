#!/bin/bash
# Frames per second of a headless run (build/kestrel-run, every frame drawn,
# sound on as by default) for every .sfc image in the public test-ROM folder,
# one line per image, then the lowest figure and how many images stay below
# 1500 frames per second. Printed, not asserted.
#   bench/public_rom_fps.sh [FOLDER] [FRAMES]
# FOLDER defaults to ../shared/testroms beside the checkout, FRAMES to 3000.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-$root/../shared/testroms}
frames=${2:-3000}
floor=1500
runner=$root/build/kestrel-run
[[ -x "$runner" ]] || { echo "build the native tree first (scripts/kestrel.sh test)"; exit 1; }
[[ -d "$folder" ]] || { echo "no public test ROMs at $folder; nothing measured"; exit 0; }
folder=$(cd "$folder" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The runner writes its battery-RAM and other files into the working folder.
cd "$work"
mapfile -t roms < <(find "$folder" -iname '*.sfc' -type f | LC_ALL=C sort)
((${#roms[@]})) || { echo "no .sfc images under $folder; nothing measured"; exit 0; }
results=$work/results
: >"$results"
for rom in "${roms[@]}"; do
  name=${rom#"$folder"/}
  fps=$("$runner" --frames "$frames" "$rom" 2>/dev/null | sed -n 's/.* fps=\([0-9.]*\).*/\1/p' || true)
  if [[ -z "$fps" ]]; then
    echo "fps=failed rom=$name"
    continue
  fi
  echo "fps=$fps rom=$name"
  printf '%s\t%s\n' "$fps" "$name" >>"$results"
done
sort -n "$results" | awk -F '\t' -v floor="$floor" -v total="${#roms[@]}" '
  NR == 1 { lowest = $1; lowest_rom = $2 }
  $1 < floor { below++ }
  END {
    if (NR == 0) { print "no image ran"; exit }
    printf "lowest_fps=%s rom=%s\n", lowest, lowest_rom
    printf "below_%d_fps=%d of %d measured (%d images)\n", floor, below, NR, total
  }'
