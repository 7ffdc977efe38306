#!/usr/bin/env bash
# The Windows tests run again and again while the machine is loaded on
# purpose (stress-ng on every core), to show that no wait in them depends on
# an idle machine. Uses a build made by scripts/windows-test.sh.
# Usage: scripts/windows-test-unter-last.sh [BUILD_DIR [RUNS]]   (build-windows, 10)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-windows}
laeufe=${2:-10}
[[ -f "$build/CTestTestfile.cmake" ]] || { echo "no Windows build in $build: run make windows-test first" >&2; exit 2; }
command -v stress-ng >/dev/null || scripts/install-deps.sh last

source scripts/wine-umgebung.sh "$build" mit-bildschirm

stress-ng --cpu "$(nproc)" --io 1 --timeout 0 --quiet &
last_pid=$!
trap 'kill "$last_pid" 2>/dev/null || true; wait "$last_pid" 2>/dev/null || true; _wine_aufraeumen' EXIT

gruen=0
for lauf in $(seq 1 "$laeufe"); do
    beginn=$(date +%s)
    if ctest --test-dir "$build" --output-on-failure -j 2 --timeout 300 >"$build/lastlauf-$lauf.log" 2>&1; then
        gruen=$((gruen + 1)); ergebnis=green
    else
        ergebnis=RED
    fi
    echo "run $lauf/$laeufe: $ergebnis in $(( $(date +%s) - beginn )) s ($(tail -n 3 "$build/lastlauf-$lauf.log" | grep -m1 'tests passed' || echo 'see log'))"
done
echo "$gruen of $laeufe runs green under load"
[[ $gruen -eq $laeufe ]]
