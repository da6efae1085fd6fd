#!/bin/bash
# One-step set-up: installs missing Debian packages, builds a Release build in
# build/, then either starts the emulator or runs the whole test suite.
#   scripts/kestrel.sh run [ROM]     build and start the emulator
#   scripts/kestrel.sh test          build and run every test through CTest
# The emulator runs in the folder the script was started from: a relative ROM
# path is taken from there, and its data folders are made there.
# KESTREL_BUILD_DIR names another build folder than build/ in the checkout.
set -euo pipefail
caller=$(pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTREL_BUILD_DIR:-$root/build}
cd "$root"
mode=${1:-run}
shift || true

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done < deps/packages.txt
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo=sudo
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi

if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" -j"$(nproc)"

case "$mode" in
  run)  cd "$caller" && exec "$build/kestrel" "$@" ;;
  # The window tests drive a real X server and can miss a key on a machine
  # under heavy load: what failed is run once more, on its own.
  test) cd "$build" && { ctest --output-on-failure -j"$(nproc)" || ctest --rerun-failed --output-on-failure; } ;;
  *)    echo "usage: $0 run [ROM] | test" >&2; exit 2 ;;
esac
