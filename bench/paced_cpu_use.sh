#!/bin/bash
# Processor use of the real program while the clock paces it: build/kestrel
# runs each ROM image in a window on a private Xvfb server with "Sound: OFF"
# (the clock-paced loop, every frame drawn at 60 or 50 frames per second) for
# a fixed wall time; the process's user and system time over that time (from
# /proc, start-up left out) gives its share of one core. SIGTERM then ends it.
#   bench/paced_cpu_use.sh [SECONDS] [ROM...]
# Defaults: 10 seconds; the two game-like and the CPU benchmark ROMs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
shift || true
roms=("$@")
((${#roms[@]})) || roms=("$root/build/bench/gamelike_bench.sfc" "$root/build/bench/gamelike_coldata_bench.sfc"
                          "$root/build/bench/cpu_bench.sfc")
program=$root/build/kestrel
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 0; }
[[ -x "$program" ]] || { echo "build the native tree first (scripts/kestrel.sh test)"; exit 1; }
[[ "$seconds" =~ ^[0-9]+$ ]] && ((seconds > 0)) || { echo "SECONDS must be a whole number above 0"; exit 1; }
work=$(mktemp -d)
xvfb_pid=
game_pid=
stop() {  # pid: SIGTERM, then wait for it
  [[ -n "$1" ]] && kill -0 "$1" 2>/dev/null && kill -TERM "$1" && wait "$1" 2>/dev/null || true
}
trap 'stop "$game_pid"; stop "$xvfb_pid"; rm -rf "$work"' EXIT

# The default option record with the sound off (bytes 0x00-0x3f).
mkdir -p "$work/options"
{
  printf '\x01\x01\x00\x08'
  for _ in {1..32}; do printf '\xff'; done
  printf '\x00\x00\x01\x00\x00\x01\x00\x00\x00\x64\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x01'
  printf '\x00\x00\x00\x00\x00\x00'
} >"$work/options/menu.opt"
(($(stat -c %s "$work/options/menu.opt") == 64)) || { echo "option record is not 64 bytes"; exit 1; }

# A free display, found as the window tests find theirs.
for ((n = 100 + $$ % 300; ; n++)); do
  [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || break
done
Xvfb ":$n" -screen 0 640x480x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
for _ in {1..100}; do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.05; done
[[ -e /tmp/.X11-unix/X$n ]] && sleep 0.2 && kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start on :$n"; exit 1; }

cpu_ticks() {  # pid -> user + system clock ticks of all its threads
  local stat
  stat=$(<"/proc/$1/stat")
  read -ra f <<<"${stat##*) }"
  echo $((f[11] + f[12]))
}
hz=$(getconf CLK_TCK)
for rom in "${roms[@]}"; do
  [[ -f "$rom" ]] || { echo "no ROM image at $rom"; exit 1; }
  rom=$(realpath "$rom")
  (cd "$work" && exec env DISPLAY=":$n" SDL_VIDEODRIVER=x11 "$program" "$rom" >"$work/program.log" 2>&1) &
  game_pid=$!
  for _ in {1..100}; do grep -q 'Loading ROM...OK!' "$work/program.log" && break; sleep 0.1; done
  grep -q 'Loading ROM...OK!' "$work/program.log" || { echo "rom=$(basename "$rom") did not load"; cat "$work/program.log"; exit 1; }
  sleep 1  # past the first frames
  start_wall=$EPOCHREALTIME
  start_cpu=$(cpu_ticks "$game_pid")
  sleep "$seconds"
  end_cpu=$(cpu_ticks "$game_pid")
  end_wall=$EPOCHREALTIME
  kill -TERM "$game_pid"
  status=0
  wait "$game_pid" || status=$?
  game_pid=
  awk -v rom="$(basename "$rom")" -v w0="$start_wall" -v w1="$end_wall" -v c0="$start_cpu" -v c1="$end_cpu" \
      -v hz="$hz" -v status="$status" 'BEGIN {
    wall = w1 - w0; cpu = (c1 - c0) / hz
    printf "rom=%s wall_seconds=%.2f cpu_seconds=%.2f cpu_percent_of_one_core=%.1f exit_status=%d\n",
           rom, wall, cpu, 100 * cpu / wall, status }'
done
