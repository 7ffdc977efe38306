#!/usr/bin/env bash
# Fuzzes the reading and correction of the number fields with libFuzzer
# (clang-14, AddressSanitizer and UndefinedBehaviorSanitizer) for a bounded
# time. Exits non-zero on any finding; the input that broke it is kept in
# BUILD_DIR/funde/ and can be replayed with BUILD_DIR/feldkorrektur_fuzz FILE.
# Usage: scripts/fuzz.sh [BUILD_DIR]    (default build-fuzz; FUZZ_SECONDS=60)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-fuzz}
sekunden=${FUZZ_SECONDS:-60}
scripts/install-deps.sh base fuzz

cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++-14
cmake --build "$build" -j "${JOBS:-2}"

# New inputs go to the build folder; the seeds in fuzz/corpus stay as they are.
mkdir -p "$build/korpus" "$build/funde"
echo "fuzz: ${sekunden} s of feldkorrektur_fuzz" >&2
if ! "$build/feldkorrektur_fuzz" \
        -max_total_time="$sekunden" -timeout=10 -rss_limit_mb=2048 \
        -dict=fuzz/feldtext.dict -print_final_stats=1 \
        -artifact_prefix="$build/funde/" \
        "$build/korpus" fuzz/corpus >"$build/fuzz.log" 2>&1; then
    tail -n 60 "$build/fuzz.log" >&2
    echo "fuzz: FINDING, input kept in $build/funde/:" >&2
    ls -l "$build/funde/" >&2
    exit 1
fi
grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec)' "$build/fuzz.log" >&2
echo "fuzz: no finding" >&2
