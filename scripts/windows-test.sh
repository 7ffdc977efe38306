#!/usr/bin/env bash
# The Windows build, tested under Wine: cross-compiles everything for 64-bit
# Windows (scripts/windows-build.sh) and runs all tests with ctest under
# wine64: the generation library's tests, the Windows-only tests, the
# command-line program and the window. The window's tests draw on a virtual
# X server started here (Xvfb), so no display is needed; it runs as root too.
# Usage: scripts/windows-test.sh [BUILD_DIR]    (default build-windows; JOBS=2)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-windows}
jobs=${JOBS:-2}
scripts/install-deps.sh shot
JOBS=$jobs scripts/windows-build.sh "$build"

source scripts/wine-umgebung.sh "$build" mit-bildschirm

# A test that hangs fails after a while instead of holding up the run.
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300
