#!/usr/bin/env bash
# Builds the libFuzzer targets (clang with AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each for its share of SECONDS (default 60), starting from a copy of the
# committed corpus in the build folder, so the source tree is never written. Exits non-zero
# when a target crashes, leaks, times out or fails to build.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
targets=(resource_map_fuzzer resource_file_fuzzer message_unflatten_fuzzer po_reader_fuzzer)
build=${LUMORA_FUZZ_BUILD:-build/fuzz}

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

share=$((seconds / ${#targets[@]}))
[ "$share" -ge 1 ] || share=1
for target in "${targets[@]}"; do
    work="$build/fuzz-runs/$target"
    mkdir -p "$work/corpus" "$work/artifacts"
    cp tests/fuzz/corpus/* "$work/corpus/"
    log="$work/last-run.log"
    dict=tests/fuzz/resources.dict
    [ "$target" = po_reader_fuzzer ] && dict=tests/fuzz/po.dict
    echo "== $target for ${share}s"
    if ! TMPDIR="$work" "$build/tests/fuzz/$target" \
        -max_total_time="$share" -timeout=10 -print_final_stats=1 \
        -dict="$dict" -artifact_prefix="$work/artifacts/" \
        "$work/corpus" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "== $target failed; the input is in $work/artifacts, the whole log in $log" >&2
        exit 1
    fi
    grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)' "$log"
done
