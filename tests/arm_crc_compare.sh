#!/bin/bash
# Runs every public test ROM on the native runner and on the ARM runner (under
# emulation) and compares their picture and sound CRCs; prints one table row per
# ROM. Exit 0 when all agree, 1 on any difference, 77 (skipped) without the ROMs.
# The table is also written to TABLE_FILE when one is given.
#   arm_crc_compare.sh NATIVE_RUNNER ARM_RUNNER TESTROMS_DIR FRAMES [TABLE_FILE]
set -uo pipefail
native=$1 arm=$2 roms=$3 frames=$4 table_file=${5:-/dev/null}
if [[ ! -d "$roms" ]]; then
  echo "skipped: the public test ROMs are not at $roms"
  exit 77
fi
if [[ ! -x "$native" ]]; then
  echo "skipped: no native runner at $native (build the native tree first)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

crcs() {  # runner rom -> "picture sound", run in a folder of its own
  local dir
  dir=$(mktemp -d -p "$work")
  (cd "$dir" && "$1" --frames "$frames" "$2" 2>/dev/null) |
    sed -n 's/.*picture_crc32=\([0-9A-F]*\) sound_crc32=\([0-9A-F]*\).*/\1 \2/p'
}
export -f crcs
export work frames

list="$work/list"
find "$roms" -name '*.sfc' | sort > "$list"
# One line per ROM: name native_picture native_sound arm_picture arm_sound
while read -r rom; do
  echo "$rom"
done < "$list" | xargs -P "$(nproc)" -I{} bash -c '
  rom="{}"; n=$(crcs "'"$native"'" "$rom"); a=$(crcs "'"$arm"'" "$rom")
  printf "%s %s %s\n" "${rom#'"$roms"'/}" "${n:-none none}" "${a:-none none}"' | sort > "$work/table"

differ=0
{
printf '%-64s %-8s %-8s %-8s %-8s %s\n' "ROM ($frames frames)" "picture" "ARM" "sound" "ARM" "result"
while read -r name np ns ap as; do
  result=same
  if [[ "$np" != "$ap" || "$ns" != "$as" || "$np" == none ]]; then result=DIFFERENT; fi
  printf '%-64s %-8s %-8s %-8s %-8s %s\n' "$name" "$np" "$ap" "$ns" "$as" "$result"
done < "$work/table"
echo "$(wc -l < "$work/table") ROMs compared"
} > "$work/report"
tee "$table_file" < "$work/report"
grep -q DIFFERENT "$work/report" && differ=1
exit $differ
