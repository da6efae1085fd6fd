#!/bin/bash
# Writes the picture CRC of every public test ROM after 120 drawn frames with
# sound on, as kestrel-run prints it, one "CRC path" line per ROM (path relative
# to the test-ROM folder). testrom_picture_crcs_test compares against the table;
# rerun this only for a change that is meant to alter a picture.
#   tests/record_picture_crcs.sh KESTREL_RUN TESTROMS_DIR > tests/data/testrom_picture_crcs.txt
set -euo pipefail
runner=$(realpath "$1") roms=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "# picture_crc32 after 120 frames (kestrel-run --frames 120), by tests/record_picture_crcs.sh"
(cd "$roms" && find . -name '*.sfc' | sed 's|^\./||' | LC_ALL=C sort) | while read -r rom; do
  crc=$(cd "$work" && "$runner" --frames 120 "$roms/$rom" 2>/dev/null </dev/null |
        sed -n 's/.*picture_crc32=\([0-9A-F]*\).*/\1/p')
  echo "${crc:-none} $rom"
done
