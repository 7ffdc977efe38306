#!/usr/bin/env bash
# Cross-compiles the Windows build with MinGW-w64: the generation library,
# the window program tanlisten.exe, tanlisten-cli.exe, the tests and the
# window benchmark, all statically linked.
# Usage: scripts/windows-build.sh [BUILD_DIR [CMAKE_OPTION...]]
#        (default build-windows; JOBS=2; options such as -DTANLISTEN_TESTS=OFF)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-windows}
jobs=${JOBS:-2}
scripts/install-deps.sh base cli windows

cmake -S . -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release \
    -DTANLISTEN_WINEPREFIX="$(mkdir -p "$build" && cd "$build" && pwd)/wineprefix" \
    -DTANLISTEN_FENSTER=OFF -DTANLISTEN_FENSTER_WIN32=ON -DTANLISTEN_KONSOLE=ON \
    -DTANLISTEN_BENCH=ON "${@:2}"
cmake --build "$build" -j "$jobs"
