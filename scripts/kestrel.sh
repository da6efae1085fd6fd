#!/bin/bash
# One-step set-up: installs missing Debian packages, builds a Release build in
# build/, then either starts the emulator or runs the whole test suite.
#   scripts/kestrel.sh run [ROM]     build and start the emulator
#   scripts/kestrel.sh test          build and run every test through CTest, natively
#                                    and, for the handheld's build, under emulation
#   scripts/kestrel.sh arm           build the handheld's programs in build-arm/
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

sudo=""
[[ $(id -u) -ne 0 ]] && sudo=sudo

install_missing() {  # package-list file
  local missing=() pkg
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done < "$1"
  if ((${#missing[@]})); then
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
  fi
}

build_native() {
  install_missing deps/packages.txt
  if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
  fi
  cmake --build "$build" -j"$(nproc)"
}

# The handheld's build: Debian's armel cross compiler, with the armel libraries
# unpacked into build-arm/sysroot.
build_arm() {
  install_missing deps/packages.txt
  install_missing deps/arm-host-packages.txt
  if ! dpkg --print-foreign-architectures | grep -qx armel; then
    $sudo dpkg --add-architecture armel
    $sudo apt-get update
  fi
  bash scripts/arm_sysroot.sh "$root/build-arm/sysroot" ||
    { $sudo apt-get update && bash scripts/arm_sysroot.sh "$root/build-arm/sysroot"; }
  if [[ ! -f build-arm/build.ninja ]]; then
    cmake -S . -B build-arm -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE=cmake/armel-toolchain.cmake -DKESTREL_NATIVE_RUNNER="$build/kestrel-run"
  fi
  cmake --build build-arm -j"$(nproc)"
}

case "$mode" in
  run)  build_native; cd "$caller" && exec "$build/kestrel" "$@" ;;
  arm)  build_arm ;;
  # The window tests drive a real X server and can miss a key on a machine
  # under heavy load: what failed is run once more, on its own.
  test)
    build_native
    build_arm
    status=0
    (cd "$build" && { ctest --output-on-failure -j"$(nproc)" || ctest --rerun-failed --output-on-failure; }) || status=1
    echo "Handheld (armel) build under qemu-arm:"
    (cd build-arm && ctest --output-on-failure -j"$(nproc)") || status=1
    [[ -f build-arm/arm_matches_native.txt ]] && cat build-arm/arm_matches_native.txt
    exit $status ;;
  *)    echo "usage: $0 run [ROM] | test | arm" >&2; exit 2 ;;
esac
