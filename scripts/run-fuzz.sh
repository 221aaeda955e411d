#!/usr/bin/env bash
# Builds the libFuzzer targets in their own build directory and runs each for
# the given number of seconds. Fails on any crash, leak, timeout or
# out-of-memory report, and on any artifact a target leaves.
#
#   scripts/run-fuzz.sh [build-dir] [seconds-per-target] [target...]
#
# Environment: JOBS (parallel build jobs), FUZZ_MAX_LEN (largest input, bytes).
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
build=${1:-build-fuzz}
per_target=${2:-30}
shift $(( $# < 2 ? $# : 2 ))
wanted=("$@")
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
max_len=${FUZZ_MAX_LEN:-65536}

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DVEL_FUZZ=ON -DVEL_DEVELOPER_BUILD=ON
fi
# The fuzzers call internals, which only a developer build exports.
grep -q '^VEL_DEVELOPER_BUILD:BOOL=ON' "$build/CMakeCache.txt" ||
    cmake -S . -B "$build" -DVEL_DEVELOPER_BUILD=ON >/dev/null
cmake --build "$build" -j "$jobs" --target vel_fuzzers

build=$(cd "$build" && pwd)
targets_file=$build/fuzz/targets.txt
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=0:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$src/autotests/lsan.supp}
export QT_QPA_PLATFORM=offscreen

failed=()
while IFS='|' read -r name options seeds; do
    [ -n "$name" ] || continue
    if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " == *" $name "* ]]; then
        continue
    fi
    corpus=$build/fuzz/corpus/$name
    artifacts=$build/fuzz/artifacts/$name
    log=$build/fuzz/logs/$name.log
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    rm -f "$artifacts"/crash-* "$artifacts"/leak-* "$artifacts"/timeout-* "$artifacts"/oom-* \
        "$artifacts"/slow-unit-*
    dirs=("$corpus")
    for d in "fuzz/corpus/$name" "fuzz/regressions/$name" $seeds; do
        [ -d "$src/$d" ] && dirs+=("$src/$d")
    done
    echo "fuzz: $name for ${per_target}s"
    status=0
    "$build/fuzz/fuzz_$name" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 \
        -max_len="$max_len" -max_total_time="$per_target" -print_final_stats=1 \
        -artifact_prefix="$artifacts/" $options "${dirs[@]}" >"$log" 2>&1 || status=$?
    found=$(find "$artifacts" -maxdepth 1 -type f \
        \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | sort)
    if [ "$status" -ne 0 ] || [ -n "$found" ]; then
        echo "fuzz: $name FAILED (exit $status); log: $log" >&2
        grep -E -m 40 'ERROR|SUMMARY|velfuzz:|runtime error|#[0-9]+ 0x' "$log" >&2 || tail -n 40 "$log" >&2
        [ -n "$found" ] && echo "fuzz: artifacts: $found" >&2
        failed+=("$name")
    else
        grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$log" | tr '\n' ' ' | sed 's/^/fuzz: /'
        echo
    fi
done <"$targets_file"

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: failing targets: ${failed[*]}" >&2
    exit 1
fi
echo "fuzz: all targets clean"
