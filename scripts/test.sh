#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite: the debug build, the
# AddressSanitizer and UndefinedBehaviorSanitizer build, the threaded tests under
# ThreadSanitizer, and the fuzzers for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc)

for preset in debug asan; do
    echo "== $preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    echo "== $preset tests"
    ctest --preset "$preset" -j "$jobs"
done

# The loopers and everything else that runs threads, under ThreadSanitizer: the programs
# labelled "tsan" build with what they run and load (target tsan_tests), and run.
echo "== tsan build"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target tsan_tests
echo "== tsan tests"
ctest --preset tsan -j "$jobs"

echo "== fuzzers"
scripts/fuzz.sh "${LUMORA_FUZZ_SECONDS:-60}"
