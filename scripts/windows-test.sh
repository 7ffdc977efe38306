#!/usr/bin/env bash
# The Windows build, tested under Wine: cross-compiles the generation library,
# its tests, the Windows-only tests and tanlisten-cli for 64-bit Windows with
# MinGW-w64, and runs them all with ctest under wine64. The window is left
# out (Debian has no Qt for MinGW). No display is needed.
# Usage: scripts/windows-test.sh [BUILD_DIR]    (default build-windows; JOBS=2)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-windows}
jobs=${JOBS:-2}
scripts/install-deps.sh base cli windows

mkdir -p "$build"
# The Wine prefix lives in the build folder: Wine's C: drive is a scratch
# folder there, never ~/.wine.
export WINEPREFIX="$(cd "$build" && pwd)/wineprefix"
export WINEDEBUG=-all
# No Mono or Gecko install prompts while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

cmake -S . -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release \
    -DTANLISTEN_WINEPREFIX="$WINEPREFIX" \
    -DTANLISTEN_FENSTER=OFF -DTANLISTEN_KONSOLE=ON -DTANLISTEN_BENCH=OFF
cmake --build "$build" -j "$jobs"

wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

# One Wine server for the whole test run, with Wine's own services started
# here with no output attached: a test that started them would leave them
# holding its output open, and ctest would wait for them. Each test then
# starts in a fraction of a second instead of seconds.
mkdir -p "$WINEPREFIX"
"$wineserver" -p </dev/null >/dev/null 2>&1
trap '"$wineserver" -k >/dev/null 2>&1 || true' EXIT
"$wine64" wineboot -i </dev/null >/dev/null 2>&1

# A test that hangs fails after a while instead of holding up the run.
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300
