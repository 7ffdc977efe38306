#!/usr/bin/env bash
# Runs a Windows program under Wine with its output going through a file,
# then prints that output and ends with the program's exit status.
# The first window of a Wine session starts Wine's desktop process, which
# inherits the program's output and outlives it; were that output ctest's
# pipe, ctest would wait for the desktop process as well.
# Usage: Fenstertestlauf.sh WINE_COMMAND... PROGRAM [ARGUMENTS...]
set -uo pipefail
ausgabe=$(mktemp)
trap 'rm -f "$ausgabe"' EXIT
"$@" >"$ausgabe" 2>&1 </dev/null
status=$?
cat "$ausgabe"
exit "$status"
