#!/bin/bash
# Mutation testing of generation/, system/ (POSIX) and cli/: plants one-line
# faults one at a time into a copy of the sources (build-mutation/quelle),
# rebuilds incrementally and runs the tests; prints killed, survived and the
# score. Slow (a minute or two per mutant), so not part of `make test`.
# --windows mutates the Windows code instead, cross-built with MinGW-w64 in
# build-mutation-windows and tested under Wine.
#
#   scripts/mutation.sh [--windows] [--anzahl N] [--saat S] [--zeitlimit SEK] [--nur REGEX] [--liste]
#
# MUTANTEN (default 40) and SAAT (default 19) set the sample from outside.
set -euo pipefail
cd "$(dirname "$0")/.."
export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.ccache}"
if [[ " $* " == *" --windows "* ]]; then
    scripts/install-deps.sh base cli windows
fi
exec python3 scripts/mutation.py "$@"
