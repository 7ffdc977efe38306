#!/usr/bin/env bash
# The largest runs through the native Windows window, under Wine on a virtual
# X server, beside the same runs without a window (bench/FensterBenchWindows.cpp).
# Usage: scripts/bench-windows.sh [BUILD_DIR] [--dir FOLDER] [--repeat N]
#   default build-windows (made by scripts/windows-build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-windows
if [[ $# -gt 0 && "$1" != --* ]]; then
    build=$1
    shift
fi
programm=$build/bench/tanlisten-bench-window.exe
[[ -x "$programm" ]] || { echo "$programm is missing: run scripts/windows-build.sh" >&2; exit 1; }

source scripts/wine-umgebung.sh "$build" mit-bildschirm
"$wine64" "$programm" "$@"
