#!/bin/sh
# Longer fuzz runs for a person to start: every fuzz target for SECONDS each
# (600 by default, all targets side by side), then the random-program runner
# over COUNT images per seed under the sanitizers. Prints, per target, the
# inputs run and the findings; failing inputs are left in
# BUILD_DIR/tests/fuzz/findings/ (copy them to tests/fuzz/regressions/TARGET/
# once the fault is mended, so that CTest runs them first).
# usage: tools/fuzz_long.sh [BUILD_DIR] [SECONDS] [COUNT]
set -u
build=${1:-build}
seconds=${2:-600}
count=${3:-600}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
fuzz=$(cd "$build/tests/fuzz" 2>/dev/null && pwd) || { echo "no $build/tests/fuzz" >&2; exit 1; }
[ -x "$fuzz/cart_loader_fuzzer" ] || { echo "no fuzz targets in $fuzz (needs clang++)" >&2; exit 1; }
"$fuzz/kestrel-fuzz-seeds" "$fuzz/corpus" || exit 1
findings=$fuzz/findings
mkdir -p "$findings" "$fuzz/logs"
export ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1

for binary in "$fuzz"/*_fuzzer; do
    name=$(basename "$binary" er)
    corpora=$fuzz/corpus/$name
    [ -d "$source_dir/tests/fuzz/regressions/$name" ] && corpora="$corpora $source_dir/tests/fuzz/regressions/$name"
    (cd "$fuzz" && "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/$name-" $corpora >"logs/$name.log" 2>&1) &
done
wait

status=0
for binary in "$fuzz"/*_fuzzer; do
    name=$(basename "$binary" er)
    runs=$(grep 'stat::number_of_executed_units' "$fuzz/logs/$name.log" | awk '{print $2}')
    found=$(ls "$findings" 2>/dev/null | grep -c "^$name-" || true)
    [ "$found" -eq 0 ] || status=1
    echo "$name: ${runs:-?} inputs, $found findings"
done

jobs=$(nproc 2>/dev/null || echo 4)
"$fuzz/kestrel-random-programs-sanitized" --seed "$(date +%s)" --count "$count" --frames 300 --frame-limit 30 \
    --jobs "$jobs" --findings "$findings/random_programs" --scratch "$fuzz/random_program_long" || status=1
exit $status
